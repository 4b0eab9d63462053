# Every library of the program is built twice when the sanitized tests are on:
# once as it ships, once with AddressSanitizer and UndefinedBehaviorSanitizer
# (suffix _asan), so that one CTest run covers both.

set(TROVANA_WARNINGS -Wall -Wextra -Wpedantic)
set(TROVANA_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

set(TROVANA_VARIANTS "plain")
if(TROVANA_TESTS AND TROVANA_SANITIZED_TESTS)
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
        target_compile_options(${target} PRIVATE ${TROVANA_SANITIZE_FLAGS})
        target_link_options(${target} PRIVATE ${TROVANA_SANITIZE_FLAGS})
    endif()
endfunction()

# trovana_add_library(name sources... [LINK libs...])
# `libs` that are our own libraries are linked in the same variant.
function(trovana_add_library name)
    cmake_parse_arguments(ARG "" "" "LINK;QT;INCLUDE" ${ARGN})
    foreach(variant IN LISTS TROVANA_VARIANTS)
        trovana_variant_name(target ${name} ${variant})
        add_library(${target} STATIC ${ARG_UNPARSED_ARGUMENTS})
        trovana_apply_variant(${target} ${variant})
        target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDE})
        foreach(lib IN LISTS ARG_LINK)
            trovana_variant_name(dep ${lib} ${variant})
            target_link_libraries(${target} PUBLIC ${dep})
        endforeach()
        target_link_libraries(${target} PUBLIC ${ARG_QT})
    endforeach()
endfunction()

# trovana_add_test(name sources... [LINK libs...] [QT qtlibs...] [ENV vars...])
# Builds a Qt Test program in every variant and registers each with CTest.
function(trovana_add_test name)
    cmake_parse_arguments(ARG "" "" "LINK;QT;ENV;LABELS" ${ARGN})
    foreach(variant IN LISTS TROVANA_VARIANTS)
        trovana_variant_name(target ${name} ${variant})
        add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
        trovana_apply_variant(${target} ${variant})
        # Asserts stay on in tests, whatever the build type.
        target_compile_options(${target} PRIVATE -UNDEBUG)
        foreach(lib IN LISTS ARG_LINK)
            trovana_variant_name(dep ${lib} ${variant})
            target_link_libraries(${target} PRIVATE ${dep})
        endforeach()
        target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_QT})
        add_test(NAME ${target} COMMAND ${target})
        set(env ${ARG_ENV})
        if(variant STREQUAL "asan")
            list(APPEND env
                "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1"
                "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
                "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
        endif()
        set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" LABELS "${variant};${ARG_LABELS}")
    endforeach()
endfunction()
