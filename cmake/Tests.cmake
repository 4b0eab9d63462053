# One function for each kind of test. Every test links the shared test
# support (tests/support), and a test of the real program its library
# `realprogram` too; targets may be named before the folder that defines them
# is added, so no test folder depends on the order of folders.
#
#   trovana_add_test(name sources... [LINK libs...] [QT qtlibs...] [ENV vars...] [LABELS labels...])
#       a Qt Test program without windows, built and run in every variant
#   trovana_add_window_test(name sources... [same options])
#       a Qt Test program that builds real windows, on the offscreen platform
#   trovana_add_xtest(name sources... [LINK libs...] [SANITIZED] [WAYLAND] [TIMEOUT seconds]
#                     [ENV vars...] [LAUNCHER command...])
#       a Qt Test program that drives the built game on its own X server, or
#       with WAYLAND under the private compositors of tests/support/wayland
#       (TROVANA_TEST_WLCLICK names their virtual pointer client);
#       TROVANA_TEST_EXECUTABLE names the game to start: the game as it ships, or
#       with SANITIZED the game built with the sanitizers. LAUNCHER runs the
#       test inside another program, a private D-Bus session for instance.
#       Such tests run one at a time, but beside the others: they must pass
#       on a busy machine, and the suite takes less time that way.

set(TROVANA_LSAN_ENV "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
set(TROVANA_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    ${TROVANA_LSAN_ENV}
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# A Qt Test program that skipped a function, or a data row of one, and failed
# none shows in CTest as skipped, not as passed: what it skipped did not run.
# (Qt Test ends with "Totals: 3 passed, 0 failed, 1 skipped, 0 blacklisted,
# 12ms"; one that failed too shows as failed.) A blacklisted function counts
# as not run as well.
set(TROVANA_QTEST_SKIPPED
    "Totals: [0-9]+ passed, 0 failed, [1-9][0-9]* skipped"
    "Totals: [0-9]+ passed, 0 failed, [0-9]+ skipped, [1-9][0-9]* blacklisted")

# Tests share precompiled Qt headers (cmake/Precompiled.cmake), except those
# that read the accessibility bus: they build with QT_NO_KEYWORDS (GLib's
# headers name things "signals"), which those headers were not made with.
function(trovana_share_test_precompiled target variant)
    if(NOT "atspitree" IN_LIST ARGN)
        trovana_share_precompiled(${target} ${variant} test)
        # A test includes its own moc output, which leaves the target's
        # file of moc output empty: loading Qt's headers for it would cost
        # more than it compiles.
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
            TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

function(trovana_add_test name)
    cmake_parse_arguments(ARG "" "" "LINK;QT;ENV;LABELS" ${ARGN})
    foreach(variant IN LISTS TROVANA_VARIANTS)
        trovana_variant_name(target ${name} ${variant})
        add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
        trovana_apply_variant(${target} ${variant})
        trovana_apply_test_code(${target})
        trovana_link_variant(${target} PRIVATE ${variant} ${ARG_LINK} testsupport)
        target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_QT})
        trovana_share_test_precompiled(${target} ${variant} ${ARG_LINK})
        if(variant STREQUAL "plain")
            set(plain ${target})
        else()
            # A sanitized copy compiles the same sources: it reads its plain
            # twin's moc output instead of running moc again.
            set_target_properties(${target} PROPERTIES AUTOMOC OFF)
            target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${plain}_autogen/include)
            add_dependencies(${target} ${plain}_autogen)
        endif()
        add_test(NAME ${target} COMMAND ${target})
        set(env ${ARG_ENV})
        if(variant STREQUAL "asan")
            list(APPEND env ${TROVANA_SANITIZER_ENV})
        endif()
        set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" LABELS "${variant};${ARG_LABELS}"
            SKIP_REGULAR_EXPRESSION "${TROVANA_QTEST_SKIPPED}")
    endforeach()
endfunction()

function(trovana_add_window_test name)
    cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
    trovana_add_test(${name} ${ARG_UNPARSED_ARGUMENTS} ENV QT_QPA_PLATFORM=offscreen ${ARG_ENV})
endfunction()

function(trovana_add_xtest name)
    cmake_parse_arguments(ARG "SANITIZED;WAYLAND" "TIMEOUT" "LINK;ENV;LAUNCHER" ${ARGN})
    set(game trovana)
    set(env "")
    if(ARG_SANITIZED)
        set(game trovana_asan)
        # The system libraries the game loads read strings past their ends
        # (libxkbcommon does), so that check stays with the unit tests.
        list(APPEND env
            "ASAN_OPTIONS=detect_leaks=1"
            ${TROVANA_LSAN_ENV}
            "UBSAN_OPTIONS=print_stacktrace=1")
    endif()
    set(label xvfb)
    if(ARG_WAYLAND)
        set(label wayland)
        list(APPEND ARG_LINK waylandsession)
        list(APPEND env "TROVANA_TEST_WLCLICK=$<TARGET_FILE:wlclick>")
    endif()
    # A test's own settings come last, so they override the ones above.
    list(APPEND env ${ARG_ENV})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    trovana_apply_variant(${name} plain)
    trovana_apply_test_code(${name})
    target_link_libraries(${name} PRIVATE realprogram ${ARG_LINK} Qt6::Test Qt6::Gui)
    trovana_share_test_precompiled(${name} plain ${ARG_LINK})
    add_dependencies(${name} ${game})
    add_test(NAME ${name} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "TROVANA_TEST_EXECUTABLE=$<TARGET_FILE:${game}>;QT_QPA_PLATFORM=offscreen;${env}"
        LABELS ${label} RESOURCE_LOCK real_window TIMEOUT ${ARG_TIMEOUT}
        SKIP_REGULAR_EXPRESSION "${TROVANA_QTEST_SKIPPED}")
endfunction()
