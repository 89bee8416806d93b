# The window tests' own precompiled headers, one per test folder. Nearly all of a test's
# compile time is reading QtTest, Qt Widgets and Qt SQL; each folder's tests read them once,
# from a header compiled by a small target of that folder. One per folder, because QtTest
# gives each folder's tests its own QT_TESTCASE_BUILDDIR and a header compiled with another
# value does not fit (the compiler would read the headers again, at a loss). The tests
# without widgets keep their plain build. The libraries get none: they are compiled in
# batches (cmake/build_cost.cmake), which saves more, and a shared library's export macro
# keeps a header of one from fitting another. bench/README.md ("The build") has the
# figures.
option(KV_TEST_PRECOMPILED_HEADERS "Precompile QtTest and Qt's widget headers for each test folder" ON)
set(KV_TEST_PCH_HEADERS
    <QTest> <QSignalSpy> <QApplication> <QAction> <QMenu> <QLineEdit> <QPushButton> <QLabel>
    <QComboBox> <QDateEdit> <QTableView> <QCheckBox> <QToolButton> <QMdiArea> <QMdiSubWindow>
    <QDir> <QFile> <QTemporaryDir> <QSqlQuery> <QSqlError> <QSqlRecord>
    <functional> <memory> <optional> <vector>)

function(kv_test_folder_headers target)
    if(NOT KV_TEST_PRECOMPILED_HEADERS)
        return()
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${folder}" folder)
    set(headers kv_headers_${folder})
    if(NOT TARGET ${headers})
        add_library(${headers} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/precompiled_anchor.cpp)
        target_link_libraries(${headers} PRIVATE kv_test_support)
        target_precompile_headers(${headers} PRIVATE ${KV_TEST_PCH_HEADERS})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${headers})
    # A header that does not fit is read as text without a word: say so (scripts/test
    # makes it an error), so that the saving is not lost unnoticed.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    # A test's own moc output is included by its source, so that file is empty.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
