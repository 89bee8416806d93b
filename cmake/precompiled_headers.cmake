# Precompiled Qt headers for the Debug build (the tests' build). Reading Qt's headers is a
# large part of compiling a file of this program at -O0, so kv_platform compiles them once
# and the libraries above it and every test reuse its precompiled header: they are built
# with the same Qt modules and options. A file gets the headers as if it included them
# first; it still includes what it uses itself.
#
# Measured on one window's file (GCC 12): at -O0 it compiled about an eighth faster with
# the header; at -O2 (RelWithDebInfo, the build of scripts/run) it gained nothing, as the
# header (about 180 MB) costs as much to load as the Qt headers cost to read. So it is on
# for Debug only; KV_PRECOMPILED_HEADERS turns it on or off for any build. kv_data and
# kv_report_layout, which have no widgets, get none.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(kv_pch_default ON)
else()
    set(kv_pch_default OFF)
endif()
option(KV_PRECOMPILED_HEADERS "Precompile the Qt headers" ${kv_pch_default})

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
