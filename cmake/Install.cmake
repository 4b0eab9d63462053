# The desktop installation and the Debian package.
#
#   cmake --install build [--prefix DIR]   the program, its desktop entry, its
#                                           AppStream metainfo and its icons
#   cpack --config build/CPackConfig.cmake  a .deb of the same files under /usr
#
# The program's own install rule is in app/CMakeLists.txt.

include(GNUInstallDirs)

set(TROVANA_RESOURCES ${PROJECT_SOURCE_DIR}/resources)

# The desktop entry keeps the executable's name, which is also the window's
# application id on Wayland; the metainfo file is named by its component id.
install(FILES ${TROVANA_RESOURCES}/trovana.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TROVANA_RESOURCES}/io.github.trovana.Trovana.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons for the desktop's icon theme: one PNG with transparency per size,
# and the scalable drawing.
foreach(size 16 32 48 64 128 256)
    install(FILES ${TROVANA_RESOURCES}/pictures/icons/trovana-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME trovana.png)
endforeach()
install(FILES ${TROVANA_RESOURCES}/pictures/trovana.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package. Its library dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trovana)
set(CPACK_PACKAGE_VENDOR "The Trovana developers")
set(CPACK_PACKAGE_CONTACT "The Trovana developers <trovana@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "code-breaking game: four hidden colours, ten tries")
set(CPACK_PACKAGE_DESCRIPTION
    "Trovana hides four pegs of four different colours, out of six, behind its lid.
The player has ten tries to find the colours and their order; every try is
marked with black marks (right colour, right place) and white marks (right
colour, other place). The game's texts are in Portuguese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
