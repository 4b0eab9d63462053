# Qt's headers are most of the time it takes to compile any one of our files,
# and a test is one or two files, so each variant parses them once and every
# target reuses that: the program's libraries share one precompiled header,
# the tests another (test code has flags of its own and reads more of Qt). GCC checks
# that a reused header was made with the same macros; one that was not is
# reported (-Winvalid-pch) and read as plain headers instead, never misused.
#
#   trovana_share_precompiled(target variant program|test)

option(TROVANA_PRECOMPILED_HEADERS "Precompile Qt's headers once per variant" ON)

# What most files include; a bigger header costs every file more to load.
set(TROVANA_PCH_PROGRAM
    <memory> <vector> <QObject> <QString> <QList> <QColor> <QImage> <QPainter> <QWidget> <QApplication>)
# Tests add Qt Test, the biggest header they read: test code takes back the
# macros that Qt Test sets to each test's own folders (cmake/Variants.cmake),
# since GCC takes a precompiled header only where the macros it was made with
# stand as they did.
set(TROVANA_PCH_TEST ${TROVANA_PCH_PROGRAM} <QTest> <QProcess> <QElapsedTimer> <QFile> <QDir> <QThread>)

function(trovana_share_precompiled target variant kind)
    if(NOT TROVANA_PRECOMPILED_HEADERS)
        return()
    endif()
    set(host trovana_pch_${kind}_${variant})
    if(NOT TARGET ${host})
        add_library(${host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
        trovana_apply_variant(${host} ${variant})
        set_target_properties(${host} PROPERTIES AUTOMOC OFF)
        if(kind STREQUAL "test")
            trovana_apply_test_code(${host})
            target_link_libraries(${host} PRIVATE Qt6::Widgets Qt6::Test)
            target_precompile_headers(${host} PRIVATE ${TROVANA_PCH_TEST})
        else()
            target_link_libraries(${host} PRIVATE Qt6::Widgets)
            target_precompile_headers(${host} PRIVATE ${TROVANA_PCH_PROGRAM})
        endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()
