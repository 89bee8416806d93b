# Precompiled Qt headers, on request. Reading Qt's headers is a
# large part of compiling a file of this program at -O0, so kv_platform compiles them once
# and the libraries above it and every test reuse its precompiled header: they are built
# with the same Qt modules and options. A file gets the headers as if it included them
# first; it still includes what it uses itself.
#
# It is off unless KV_PRECOMPILED_HEADERS turns it on. Measured from a fresh clone, the
# whole Debug build (program and tests, Ninja, lld, 8 jobs, no compiler cache, an idle
# machine of 8 cores): 713 s with the header against 422 s without it, 7,077 s of summed
# compile and link time against 4,078 s. A file compiles a little faster with the header
# at -O0, but every one of some 800 steps loads the header (about 180 MB) and the system
# time this takes more than eats the gain; a compiler cache also misses on every file
# built with it. kv_data and kv_report_layout, which have no widgets, never get it.
# Since the libraries are shared (cmake/build_cost.cmake) kv_platform is compiled with its
# own export macro, and GCC refuses its header in the other targets: it then reads the
# headers as text, so this option only costs. The test's own header was measured too
# (bench/README.md, "The build"): the tests' folders differ in QtTest's macros.
option(KV_PRECOMPILED_HEADERS "Precompile the Qt headers" OFF)

set(KV_PCH_HEADERS
    <QString> <QStringList> <QList> <QHash> <QVariant> <QDate> <QDateTime> <QObject>
    <QPointer> <QDir> <QFile> <QFileInfo> <QByteArray>
    <QSqlDatabase> <QSqlQuery> <QSqlRecord> <QSqlError>
    <QColor> <QFont> <QImage> <QPainter>
    <QWidget> <QApplication> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QToolButton>
    <QComboBox> <QCheckBox> <QDateEdit> <QAction> <QMenu> <QToolBar> <QTableView>
    <QHeaderView> <QKeyEvent> <QMdiArea> <QMdiSubWindow> <QVBoxLayout> <QHBoxLayout>
    <QFormLayout> <QGridLayout>
    <functional> <memory> <optional> <vector> <algorithm>)

# The one target that compiles the header (kv_platform).
function(kv_precompile_qt_headers target)
    if(KV_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${KV_PCH_HEADERS})
    endif()
endfunction()

# A target that reuses kv_platform's.
function(kv_reuse_qt_headers target)
    if(KV_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM kv_platform)
    endif()
endfunction()

# A test reuses it too, except in the file moc's output is gathered into: a test's own
# moc output is included by its source, so that file is empty, and loading the header
# would cost more than compiling it.
function(kv_reuse_qt_headers_in_test target)
    if(KV_PRECOMPILED_HEADERS)
        kv_reuse_qt_headers(${target})
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()
