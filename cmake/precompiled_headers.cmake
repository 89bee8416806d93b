# Precompiled Qt headers. Reading Qt's headers is most of the time spent compiling a file
# of this program, so every library compiles them once (its own precompiled header) and
# every test reuses the one of kv_test_pch (tests/). A file gets them as if it included
# them first; it still includes what it uses itself. KV_PRECOMPILED_HEADERS=OFF turns
# them off (to check that every file includes what it uses).
option(KV_PRECOMPILED_HEADERS "Precompile the Qt headers" ON)
if(KV_PRECOMPILED_HEADERS)
    add_compile_options(-Winvalid-pch)  # says so when a precompiled header cannot serve
endif()

set(KV_PCH_CORE
    <QString> <QStringList> <QList> <QHash> <QVariant> <QDate> <QDateTime> <QObject>
    <QPointer> <QDir> <QFile> <QFileInfo> <QByteArray>
    <functional> <memory> <optional> <vector> <algorithm>)
set(KV_PCH_SQL <QSqlDatabase> <QSqlQuery> <QSqlRecord> <QSqlError>)
set(KV_PCH_GUI <QColor> <QFont> <QImage> <QPainter>)
set(KV_PCH_WIDGETS
    <QWidget> <QApplication> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QToolButton>
    <QComboBox> <QCheckBox> <QDateEdit> <QAction> <QMenu> <QToolBar> <QTableView>
    <QHeaderView> <QKeyEvent> <QMdiArea> <QMdiSubWindow> <QVBoxLayout> <QHBoxLayout>
    <QFormLayout> <QGridLayout>)
set(KV_PCH_TEST <QTest> <QSignalSpy> <QTemporaryDir>)

# kv_precompile_qt_headers(target CORE|GUI|WIDGETS|TEST): the headers of the Qt modules
# the target may use (a data library gets no widget header).
function(kv_precompile_qt_headers target kind)
    if(NOT KV_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers ${KV_PCH_CORE})
    if(kind STREQUAL "CORE")
        list(APPEND headers ${KV_PCH_SQL})
    elseif(kind STREQUAL "GUI")
        list(APPEND headers ${KV_PCH_GUI})
    elseif(kind STREQUAL "WIDGETS")
        list(APPEND headers ${KV_PCH_SQL} ${KV_PCH_GUI} ${KV_PCH_WIDGETS})
    elseif(kind STREQUAL "TEST")
        list(APPEND headers ${KV_PCH_SQL} ${KV_PCH_GUI} ${KV_PCH_WIDGETS} ${KV_PCH_TEST})
    else()
        message(FATAL_ERROR "kv_precompile_qt_headers: unknown kind ${kind}")
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# kv_reuse_precompiled_headers(target from): the target reuses the precompiled headers of
# another target built with the same options (the tests reuse kv_test_pch's).
function(kv_reuse_precompiled_headers target from)
    if(KV_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
