# Qt Gui's private headers, for the one thing no public interface of Qt hands
# out: a Wayland window's xdg_toplevel (ui/windowsystem/decorationanswer.cpp).
# Sets TROVANA_QT_GUI_PRIVATE_FOUND when Qt6::GuiPrivate can be compiled
# against.
#
# Up to Qt 6.8 the target comes with Qt6Gui, whether or not the headers are
# installed (Debian ships them apart, in qt6-base-private-dev); from Qt 6.9 on
# it is a package of its own that has to be asked for. Its include folders
# are generator expressions from 6.8 on, so whether the headers are there is
# told by compiling one.
include(CheckIncludeFileCXX)

# Qt 6.10 and later warn that a private module ties the program to one Qt
# build. The program calls Qt's platform interface through its virtual
# functions alone and links none of its symbols; the one thing it takes is
# said above.
set(QT_NO_PRIVATE_MODULE_WARNING ON)
if(NOT TARGET Qt6::GuiPrivate)
    find_package(Qt6 QUIET COMPONENTS GuiPrivate)
endif()

set(TROVANA_QT_GUI_PRIVATE_FOUND OFF)
if(TARGET Qt6::GuiPrivate)
    set(CMAKE_REQUIRED_LIBRARIES Qt6::GuiPrivate)
    set(CMAKE_REQUIRED_QUIET ON)
    check_include_file_cxx(qpa/qplatformnativeinterface.h TROVANA_QT_GUI_PRIVATE_HEADERS)
    unset(CMAKE_REQUIRED_LIBRARIES)
    unset(CMAKE_REQUIRED_QUIET)
    if(TROVANA_QT_GUI_PRIVATE_HEADERS)
        set(TROVANA_QT_GUI_PRIVATE_FOUND ON)
    endif()
endif()
