# The desktop installation:
#
#   cmake --install build [--prefix DIR]   the program, its manual page, its
#                                           desktop entry, its AppStream
#                                           metainfo and its icons
#
# The program goes to CMAKE_INSTALL_BINDIR (bin/ by default); a system that
# keeps games apart sets it, as the Debian package does with "games".
# The program's own install rule is in app/CMakeLists.txt. The Debian package
# is made from debian/ with dpkg-buildpackage.

include(GNUInstallDirs)

set(TROVANA_RESOURCES ${PROJECT_SOURCE_DIR}/resources)

# Section 6 of the manual holds games.
install(FILES ${TROVANA_RESOURCES}/trovana.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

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
