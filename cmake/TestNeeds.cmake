# What some tests need beyond the game's own build dependencies, each looked
# for here once, with the way to get it. A group of tests states the needs of
# the tests that follow:
#
#   trovana_test_group_needs(need...)    in tests/<group>/CMakeLists.txt
#
# and when one is missing, the rest of the group is left out with a warning
# that names the group and what to install, or, with TROVANA_ALL_TESTS (the
# test command sets it), the configure stops. So a plain configure on a player's or packager's
# machine builds the game, and the suite never runs short without saying so.
#
#   need       what                                      how to get it
#   atspi      the AT-SPI client library                  libatspi2.0-dev
#   xdamage    the X DAMAGE extension's client library    libxcb-damage0-dev
#   qtprivate  Qt Gui's private headers                   qt6-base-private-dev
#   sanitized  the game and tests built with sanitizers   -DTROVANA_SANITIZED_TESTS=ON

find_package(PkgConfig REQUIRED)
pkg_check_modules(ATSPI QUIET IMPORTED_TARGET atspi-2 gobject-2.0)
pkg_check_modules(XCB_DAMAGE QUIET IMPORTED_TARGET xcb xcb-damage)

# need: the variable that tells it is met, what to do when it is not, and how
# loudly to say so (a missing package is a warning, an option left off is not).
set(TROVANA_NEED_atspi ATSPI_FOUND "install libatspi2.0-dev" WARNING)
set(TROVANA_NEED_xdamage XCB_DAMAGE_FOUND "install libxcb-damage0-dev" WARNING)
set(TROVANA_NEED_qtprivate TROVANA_QT_GUI_PRIVATE_FOUND "install qt6-base-private-dev" WARNING)
set(TROVANA_NEED_sanitized TROVANA_SANITIZED_TESTS "configure with -DTROVANA_SANITIZED_TESTS=ON" STATUS)

# True when every need of the list is met; otherwise says which group is left
# out and why (or stops the configure, with TROVANA_ALL_TESTS).
function(trovana_test_needs_met out group)
    set(missing "")
    set(level STATUS)
    foreach(need IN LISTS ARGN)
        if(NOT DEFINED TROVANA_NEED_${need})
            message(FATAL_ERROR "tests/${group}: no test need called '${need}' (cmake/TestNeeds.cmake)")
        endif()
        list(GET TROVANA_NEED_${need} 0 found)
        list(GET TROVANA_NEED_${need} 1 remedy)
        if(NOT ${found})
            list(APPEND missing "${remedy}")
            list(GET TROVANA_NEED_${need} 2 loudness)
            if(loudness STREQUAL "WARNING")
                set(level WARNING)
            endif()
        endif()
    endforeach()
    if(missing)
        list(JOIN missing "; " remedies)
        if(TROVANA_ALL_TESTS)
            message(FATAL_ERROR "Tests of tests/${group} cannot be built: ${remedies}.")
        endif()
        message(${level} "Tests of tests/${group} are left out: ${remedies} to build them.")
        set(${out} OFF PARENT_SCOPE)
    else()
        set(${out} ON PARENT_SCOPE)
    endif()
endfunction()

# A macro, so that its return() leaves the group's own CMakeLists.txt.
macro(trovana_test_group_needs)
    get_filename_component(trovana_group "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    trovana_test_needs_met(trovana_needs_met ${trovana_group} ${ARGN})
    if(NOT trovana_needs_met)
        return()
    endif()
endmacro()
