# Every library of the program is built twice when the sanitized tests are on:
# once as it ships, once with AddressSanitizer and UndefinedBehaviorSanitizer
# (suffix _asan), so that one CTest run covers both.

set(TROVANA_WARNINGS -Wall -Wextra -Wpedantic)
# -O1, as AddressSanitizer advises: whole stacks in its reports, and the
# sanitized half of the build compiles in a third less time than at -O2.
# Line tables (-g1) are all its reports need.
#
# The slow build (the "slow" preset of CMakePresets.json) takes -O0 instead,
# for the sanitized half and the test code alike: the program as a slow
# computer runs it, the tests as slow as it.
set(TROVANA_SANITIZED_OPTIMIZATION "-O1" CACHE STRING "Optimisation of the sanitized half and of the test code")
set(TROVANA_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(TROVANA_SANITIZE_COMPILE_FLAGS ${TROVANA_SANITIZED_OPTIMIZATION} -g1 ${TROVANA_SANITIZE_FLAGS})
# Test code keeps its asserts whatever the build type. It is compiled at -O1
# with line tables only: a third less time than -O2 with full debugging
# information, while backtraces keep their lines and the soak runs stay
# quick. Qt Test's build and source folders of a test
# (for QFINDTESTDATA, which no test uses) are taken back, so that every test
# sees the same macros and can share one precompiled Qt Test.
set(TROVANA_TEST_COMPILE_FLAGS ${TROVANA_SANITIZED_OPTIMIZATION} -g1 -UNDEBUG -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)

set(TROVANA_VARIANTS "plain")
if(BUILD_TESTING AND TROVANA_SANITIZED_TESTS)
    list(APPEND TROVANA_VARIANTS "asan")
endif()

# The target name of `name` in `variant`.
function(trovana_variant_name out name variant)
    if(variant STREQUAL "plain")
        set(${out} ${name} PARENT_SCOPE)
    else()
        set(${out} ${name}_${variant} PARENT_SCOPE)
    endif()
endfunction()

function(trovana_apply_variant target variant)
    target_compile_options(${target} PRIVATE ${TROVANA_WARNINGS})
    if(variant STREQUAL "asan")
        target_compile_options(${target} PRIVATE ${TROVANA_SANITIZE_COMPILE_FLAGS})
        target_link_options(${target} PRIVATE ${TROVANA_SANITIZE_FLAGS})
    endif()
endfunction()

# Test programs link with gold where the machine has it, in half the time of
# the default linker, and the suite links some fifty of them. Debian 13 and
# later install it apart from binutils (binutils-gold), if at all.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold TROVANA_HAS_GOLD)
set(TROVANA_TEST_LINK_FLAGS "")
if(TROVANA_HAS_GOLD)
    set(TROVANA_TEST_LINK_FLAGS -fuse-ld=gold)
endif()

# Marks `target` as test code (after trovana_apply_variant, whose -O it
# overrides).
function(trovana_apply_test_code target)
    target_compile_options(${target} PRIVATE ${TROVANA_TEST_COMPILE_FLAGS})
    target_link_options(${target} PRIVATE ${TROVANA_TEST_LINK_FLAGS})
endfunction()

# Links `target` to our own libraries `libs...`, each in the same variant.
function(trovana_link_variant target scope variant)
    foreach(lib IN LISTS ARGN)
        trovana_variant_name(dep ${lib} ${variant})
        target_link_libraries(${target} ${scope} ${dep})
    endforeach()
endfunction()

# trovana_add_library(name sources... [ROOM] [TEST] [PLAIN] [LINK libs...] [QT qtlibs...] [INCLUDE dirs...])
# `libs` that are our own libraries are linked in the same variant. TEST makes
# it test code (trovana_apply_test_code); PLAIN builds only the plain variant,
# for code that only plain programs link.
# ROOM makes the library one room of the program. A room is one folder of
# ui/ (widgets, board, ...) built as a library of its own: its headers are
# included by the room's name ("widgets/bevelpanel.h"), and only by the rooms
# and programs that link it, so the build itself holds the direction between
# rooms.
function(trovana_add_library name)
    cmake_parse_arguments(ARG "ROOM;TEST;PLAIN" "" "LINK;QT;INCLUDE" ${ARGN})
    if(ARG_ROOM)
        set(room_includes ${CMAKE_BINARY_DIR}/rooms/${name})
        file(MAKE_DIRECTORY ${room_includes})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${room_includes}/${name} SYMBOLIC)
    else()
        set(room_includes ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(variants ${TROVANA_VARIANTS})
    if(ARG_PLAIN)
        set(variants plain)
    endif()
    foreach(variant IN LISTS variants)
        trovana_variant_name(target ${name} ${variant})
        add_library(${target} STATIC ${ARG_UNPARSED_ARGUMENTS})
        trovana_apply_variant(${target} ${variant})
        set(kind program)
        if(ARG_TEST)
            trovana_apply_test_code(${target})
            set(kind test)
        endif()
        target_include_directories(${target} PUBLIC ${room_includes} ${ARG_INCLUDE})
        trovana_link_variant(${target} PUBLIC ${variant} ${ARG_LINK})
        target_link_libraries(${target} PUBLIC ${ARG_QT})
        if(ARG_QT)
            trovana_share_precompiled(${target} ${variant} ${kind})
        endif()
    endforeach()
endfunction()
