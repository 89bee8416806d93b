// Every window of the program as a screen reader meets it: logged in as the administrator
// on a database with the demo rows, each menu item that opens a window is triggered, and
// the main dialogs reached from buttons inside the windows are opened too. In every
// window and dialog each visible input and each button must have a name that the
// accessibility interface reports (a label tied to the field, the button's text, or an
// accessible name). All offenders of a window are listed at once.
//
// The screen is a common laptop's, 1366 x 768 (ctest starts the test on such a screen),
// with a task bar of 40 pixels, and the main window maximised on it under a title bar of
// 30. Every window must be seen whole there: a child window lies inside the work area
// (maximised to it, or whole with its title bar), a dialog inside the screen above the
// task bar; each reports itself shown over the accessibility interface; no label, field,
// column title, cell of the demo rows or footer is cut (its text's width against the space
// it has), no grid scrolls sideways by a sliver, no button of the window bar is cut while
// the bar has room, a dialog that opens maximised fits at its normal size too, and
// nothing lies outside its window. The menu's windows are opened three times: on
// an empty work area, over a maximised window and over a normal one; a child window comes
// on top, the active one, above the window that was active.
//
// Each grid offers a screen reader a table of its shown columns only, in the order shown,
// with their titles and cells (a group's row read as its caption); a hidden column is not
// read out.
//
// With KV_SHOT_DIR set, a picture of every window opened is saved there (of the whole main
// window for a child window, to show where it lies), and beside it the fields Tab reaches
// in the window, in that order (.tab.txt), to compare a form before and after a change.
#include "app/main_menu.h"
#include "app/umain.h"
#include "core/dialogs/u_input_float.h"
#include "core/records/options.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_model.h"
#include "platform/login/login_dialog.h"
#include "platform/login/password_hash.h"
#include "platform/widgets/modal_dialog.h"
#include "platform/widgets/window_bar.h"
#include "session/u_pilih_cabang.h"
#include "tests/app/menu_windows.h"
#include "tests/support/live_program.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionFrame>
#include <QStyleOptionTab>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// What a screen reader announces as the widget's name, when it comes from a caption of
// its own: an accessible name, the button's text, or a label tied to the field. A button
// text of signs only ("...", a pencil, a cross) is a picture, not a name. Qt also
// names a field inside a group box after the box's title when nothing else names it; a
// user would then hear the same title for every field of the box, so that does not count.
// A combo box's name is taken from its label too: on Linux Qt reports its current text as
// its name, which says nothing of what the list is for.
QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return {};
    const bool isCombo = qobject_cast<QComboBox *>(widget) != nullptr;
    const QString announced = iface->text(QAccessible::Name).trimmed();
    if (!widget->accessibleName().trimmed().isEmpty())
        return isCombo ? widget->accessibleName() : announced;
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const QString text = StrippedText(button->text());
        const bool hasWords = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        return hasWords ? announced : QString();
    }
    const auto labels = iface->relations(QAccessible::Label);
    for (const auto &relation : labels) {
        auto *label = qobject_cast<QLabel *>(relation.first ? relation.first->object() : nullptr);
        if (label && !StrippedText(label->text()).isEmpty())
            return isCombo ? StrippedText(label->text()) : announced;
    }
    return {};
}

bool needsName(QWidget *widget)
{
    return qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget)
        || qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QTextEdit *>(widget)
        || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QAbstractButton *>(widget);
}

// Widgets that are the inner parts of another widget, which the accessibility interface
// presents through their owner.
bool isInternal(QWidget *widget, QWidget *window)
{
    QWidget *parent = widget->parentWidget();
    // The line edit of an editable combo box or of a spin box (date and time edits too).
    if (qobject_cast<QComboBox *>(parent) || qobject_cast<QAbstractSpinBox *>(parent))
        return true;
    // The tool bar's "more" button and the tab bar's scroll buttons: Qt's own, unnamed.
    if (widget->inherits("QToolBarExtension") || qobject_cast<QTabBar *>(parent))
        return true;
    for (QWidget *up = parent; up && up != window; up = up->parentWidget()) {
        // The editors, headers and scroll bars of a grid or list: the view presents its
        // cells as table cells.
        if (qobject_cast<QAbstractItemView *>(up))
            return true;
        // The title buttons of an MDI sub-window inside the window audited.
        if (qobject_cast<QMdiSubWindow *>(up))
            return true;
    }
    return false;
}

// A hint for the offender list: the widget's tool tip, or the text of the label nearest
// to its left or above it.
QString nearbyText(QWidget *widget, QWidget *window)
{
    if (!widget->toolTip().isEmpty())
        return widget->toolTip();
    const QPoint at = widget->mapTo(window, QPoint(0, widget->height() / 2));
    QString best;
    int bestDistance = 400;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QPoint labelAt = label->mapTo(window, QPoint(label->width(), label->height() / 2));
        if (labelAt.x() > at.x() + 4 || labelAt.y() > at.y() + 4)
            continue;
        const int distance = (at - labelAt).manhattanLength();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = label->text();
        }
    }
    return best.isEmpty() ? QStringLiteral("no label near") : QStringLiteral("near \"%1\"").arg(best);
}

// The laptop: its screen, the part of it above the task bar, and the main window
// maximised there below its title bar.
const QSize kScreen(1366, 768);
// What a menu item's window is opened over.
enum Over { OverNothing, OverMaximized, OverNormal };
const QRect kMainWindow(0, 30, 1366, 768 - 40 - 30);
// A text longer than this is a description (of a journal line, a folder): it runs on
// in its cell, or in a field the user types into, and is read whole in the window that
// opens its row, and wherever its grid has room for it.
constexpr int kDescriptionLength = 40;
// The windows that open a journal's rows, where its descriptions and accounts are read
// whole: the journals of a booking and a journal's view.
const QSet<QString> kReadWhole = {QStringLiteral("FShowIssuedJurnal"), QStringLiteral("FDetailJurnal")};
// A grid of no more columns than this is a statement, read without scrolling sideways.
constexpr int kStatementColumns = 12;

// The width a field gives its text: the field's contents less its margins, the field's
// own margin of 2 on each side and the cursor, and the buttons inside it (a lookup's, a
// calculator's).
int fieldTextSpace(QLineEdit *edit)
{
    int buttons = 0;
    for (QWidget *inside : edit->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (inside->isVisible() && qobject_cast<QAbstractButton *>(inside))
            buttons += inside->width();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins()).width() - 2 * 2 - 1 - buttons;
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Shown, as a screen reader learns it: neither invisible nor off the screen.
bool reportsShown(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface && !iface->state().invisible && !iface->state().offscreen;
}

// The width a text needs in a font: the widest of its lines.
int textWidth(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

class TestWindowsAccessibleLive : public QObject
{
    Q_OBJECT
    LiveProgram m_program;  // its errors(): the "Error" boxes shown while windows opened

    QStringList m_offenders;  // of the running test function
    QStringList m_misfits;    // windows not seen whole, texts cut, of the running test function
    QStringList m_opened;     // captions of the windows audited
    QSet<QString> m_seen;     // offenders already listed (a window read twice)
    int m_shotNumber = 0;

    // What to do inside a dialog of a class once it is audited: the buttons or actions to
    // press in turn (each dialog they open is audited by the same driver).
    QHash<QString, QStringList> m_insideDialog;
    // The field a dialog of a class opens with the focus on (an Enter at once acts there).
    QHash<QString, QString> m_firstField;
    // A dialog handled by the test itself (login, unit picker); returns after closing it.
    QHash<QString, std::function<void(QDialog &)>> m_answerDialog;

    void saveShot(QWidget *window)
    {
        const QString folder = qEnvironmentVariable("KV_SHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QString name = WindowCaption(window);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        const QString path =
            QStringLiteral("%1/a11y_%2_%3").arg(folder).arg(++m_shotNumber, 2, 10, QChar(u'0')).arg(name);
        saveTabOrder(window, path + QStringLiteral(".tab.txt"));
        // A child window in the whole main window, where it lies.
        if (qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            window = m_program.window();
        window->grab().save(path + QStringLiteral(".png"));
    }

    // The fields Tab reaches in the window, in the order it reaches them, one a line (object
    // name, class and spoken name): beside the picture, to compare a window's order before
    // and after a change of its form.
    static void saveTabOrder(QWidget *window, const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        QTextStream out(&file);
        for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (!window->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window)
                || !w->isEnabled())
                continue;
            out << w->objectName() << u' ' << w->metaObject()->className() << u' ' << spokenName(w) << u'\n';
        }
    }

    // Returns how many inputs and buttons were read.
    int auditVisible(QWidget *window)
    {
        const QString caption = WindowCaption(window);
        int read = 0;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisible() || !needsName(widget) || isInternal(widget, window))
                continue;
            ++read;
            if (!spokenName(widget).isEmpty())
                continue;
            const QString line =
                QStringLiteral("%1: %2 %3 (%4)")
                    .arg(caption, QString::fromLatin1(widget->metaObject()->className()),
                         widget->objectName().isEmpty() ? QStringLiteral("<unnamed>") : widget->objectName(),
                         nearbyText(widget, window));
            const QString key = line + QString::number(quintptr(widget));
            if (!m_seen.contains(key)) {
                m_seen.insert(key);
                m_offenders.append(line);
            }
        }
        return read;
    }

    void misfit(const QString &caption, const QString &what)
    {
        const QString line = caption + QStringLiteral(": ") + what;
        if (!m_misfits.contains(line))
            m_misfits.append(line);
    }

    // Where the window lies, and that it says so to a screen reader.
    void checkPlace(QWidget *window)
    {
        const QString caption = WindowCaption(window);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
            const QRect area = m_program.workArea()->viewport()->rect();
            const QRect at = sub->geometry();
            if (sub->isMaximized() ? at != area : !area.contains(at))
                misfit(caption,
                       QStringLiteral("%1 at %2, the work area is %3")
                           .arg(sub->isMaximized() ? QStringLiteral("maximised") : QStringLiteral("lies"), rectText(at),
                                rectText(area)));
            if (!reportsShown(sub) || !reportsShown(window))
                misfit(caption, QStringLiteral("reported hidden to a screen reader"));
            return;
        }
        if (window->isWindow() && window != m_program.window()) {
            const QRect at = window->frameGeometry();
            const QRect screen = window->screen()->availableGeometry();
            if (!screen.contains(at))
                misfit(caption, QStringLiteral("lies at %1, the screen is %2").arg(rectText(at), rectText(screen)));
            if (!reportsShown(window))
                misfit(caption, QStringLiteral("reported hidden to a screen reader"));
        }
    }

    // The column titles, the cells of the rows shown (the demo rows) and the footers of a
    // grid each fit their column.
    void checkGrid(const QString &caption, DataGrid *grid, bool readWhole)
    {
        QTableView *view = grid->view();
        QAbstractItemModel *model = view->model();
        QHeaderView *header = view->horizontalHeader();
        const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QString where = caption + QStringLiteral(", grid ") + grid->objectName();
        const int rows = qMin(model->rowCount(), 60);
        int shownColumns = 0;
        int columnsWidth = 0;
        for (int column = 0; column < model->columnCount(); ++column) {
            shownColumns += view->isColumnHidden(column) ? 0 : 1;
            columnsWidth += view->isColumnHidden(column) ? 0 : view->columnWidth(column);
        }
        // A grid whose columns pass its right edge by a sliver (less than two letters) shows
        // a horizontal scroll bar that scrolls next to nothing: the columns should fit.
        const int overflow = columnsWidth - view->viewport()->width();
        if (overflow > 0 && overflow < 20)
            misfit(where, QStringLiteral("a horizontal scroll bar for %1 px of columns beyond the grid").arg(overflow));
        // A description is cut only when the grid has no room for it: not while its columns
        // leave part of the grid empty (more than the width a vertical scroll bar takes).
        const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        const bool room = -overflow > scrollBar;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (view->isColumnHidden(column))
                continue;
            // The amounts of a statement are seen without scrolling; a list of more columns
            // than a screen holds (the ticket list) is read by scrolling.
            const bool amount = column < grid->columnCount() && grid->column(column).format == ColumnFormat::Money;
            const int right =
                view->columnViewportPosition(column) + view->horizontalScrollBar()->value() + view->columnWidth(column);
            if (amount && shownColumns <= kStatementColumns && right > view->viewport()->width())
                misfit(where,
                       QStringLiteral("amount column \"%1\" beyond the grid's right edge (%2 of %3 px)")
                           .arg(model->headerData(column, Qt::Horizontal).toString())
                           .arg(right)
                           .arg(view->viewport()->width()));
            const int space = view->columnWidth(column);
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            if (textWidth(header->font(), title) + 2 * headerMargin > space)
                misfit(where, QStringLiteral("title \"%1\" cut (%2 px)").arg(title).arg(space));
            for (int row = 0; row < rows; ++row) {
                const QModelIndex index = model->index(row, column);
                if (index.data().toString().size() > kDescriptionLength && !readWhole && !room)
                    continue;
                QStyleOptionViewItem option;
                option.initFrom(view->viewport());
                // A line as long as any text: the style wraps the text at the width it is given.
                option.rect = QRect(0, 0, 100000, view->rowHeight(row));
                option.font = view->font();
                // The grid line takes the last pixel of the cell.
                const int needed = view->itemDelegate()->sizeHint(option, index).width() + (view->showGrid() ? 1 : 0);
                if (needed > space) {
                    misfit(where,
                           QStringLiteral("cell \"%1\" of \"%2\" cut (%3 px, needs %4)")
                               .arg(index.data().toString(), title)
                               .arg(space)
                               .arg(needed));
                    break;
                }
            }
            // The ticket list draws an unpaid ticket's row bold: the longer gender, which
            // the demo rows have on a paid ticket only, is read whole in bold too.
            if (title == QLatin1String("J. Kel.")) {
                QFont bold = view->font();
                bold.setBold(true);
                QStyleOptionViewItem option;
                option.initFrom(view->viewport());
                option.rect = QRect(0, 0, 100000, view->rowHeight(0));
                option.font = bold;
                option.fontMetrics = QFontMetrics(bold);
                option.text = QStringLiteral("Perempuan");
                option.features = QStyleOptionViewItem::HasDisplay;
                const int needed =
                    view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).width()
                    + (view->showGrid() ? 1 : 0);
                if (needed > space)
                    misfit(where,
                           QStringLiteral("\"Perempuan\" in bold cut in \"J. Kel.\" (%1 px, needs %2)")
                               .arg(space)
                               .arg(needed));
            }
            if (grid->isFooterVisible() && column < grid->columnCount()) {
                QFont bold = view->font();
                bold.setBold(true);
                const QString footer = grid->footerText(column);
                if (!footer.isEmpty() && textWidth(bold, footer) + 8 > space)
                    misfit(where, QStringLiteral("footer \"%1\" of \"%2\" cut (%3 px)").arg(footer, title).arg(space));
            }
        }
    }

    // A screen reader is offered the grid's shown columns only, in the order shown: the
    // table's column count, its column titles (as descriptions and as title cells) and
    // the cells of the first rows each name a shown column. A hidden column offered is
    // read out as a column the user cannot see.
    void checkAccessibleTable(const QString &caption, DataGrid *grid)
    {
        QTableView *view = grid->view();
        const QString where = caption + QStringLiteral(", grid ") + grid->objectName();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
        if (!cells) {
            misfit(where, QStringLiteral("offers no table to a screen reader"));
            return;
        }
        QAbstractItemModel *model = view->model();
        QHeaderView *header = view->horizontalHeader();
        QList<int> shown;  // model columns, in display order
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                shown.append(header->logicalIndex(visual));
        for (int column = 0; column < model->columnCount(); ++column) {
            if (!view->isColumnHidden(column))
                continue;
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            for (int offered = 0; offered < cells->columnCount(); ++offered)
                if (cells->columnDescription(offered) == title && !title.isEmpty())
                    misfit(where, QStringLiteral("hidden column \"%1\" offered to a screen reader").arg(title));
        }
        if (cells->columnCount() != shown.size()) {
            misfit(where,
                   QStringLiteral("%1 columns offered to a screen reader, %2 shown")
                       .arg(cells->columnCount())
                       .arg(shown.size()));
            return;
        }
        if (cells->rowCount() != model->rowCount())
            misfit(where,
                   QStringLiteral("%1 rows offered to a screen reader, %2 shown")
                       .arg(cells->rowCount())
                       .arg(model->rowCount()));
        // The title cells among the table's children, in order.
        QStringList titleCells;
        for (int index = 0; index < table->childCount() && titleCells.size() < shown.size() + 1; ++index) {
            QAccessibleInterface *child = table->child(index);
            if (child && child->role() == QAccessible::ColumnHeader)
                titleCells.append(child->text(QAccessible::Name));
            if (child && child->role() == QAccessible::Cell)
                break;
        }
        QStringList titlesShown;
        for (int place = 0; place < shown.size(); ++place)
            titlesShown.append(model->headerData(shown.at(place), Qt::Horizontal).toString());
        if (titleCells != titlesShown)
            misfit(where,
                   QStringLiteral("column titles offered to a screen reader: \"%1\", shown: \"%2\"")
                       .arg(titleCells.join(QStringLiteral("\", \"")), titlesShown.join(QStringLiteral("\", \""))));
        for (int place = 0; place < shown.size(); ++place) {
            if (cells->columnDescription(place) != titlesShown.at(place))
                misfit(where,
                       QStringLiteral("column %1 described to a screen reader as \"%2\", shown as \"%3\"")
                           .arg(place)
                           .arg(cells->columnDescription(place), titlesShown.at(place)));
            for (int row = 0; row < qMin(model->rowCount(), 5); ++row) {
                QAccessibleInterface *cell = cells->cellAt(row, place);
                // A group's row is read as it is drawn: its caption across the row, from
                // the first shown cell.
                QString text = model->index(row, shown.at(place)).data().toString();
                if (model->index(row, 0).data(GridModel::RowKindRole).toInt() == int(GridModel::RowKind::GroupHeader))
                    text = place == 0 ? model->index(row, 0).data(GridModel::GroupTextRole).toString() : QString();
                if (!cell || cell->text(QAccessible::Name) != text || table->indexOfChild(cell) < 0
                    || table->child(table->indexOfChild(cell)) != cell) {
                    misfit(where,
                           QStringLiteral("cell %1 of \"%2\" read to a screen reader as \"%3\", shown \"%4\"")
                               .arg(row)
                               .arg(titlesShown.at(place), cell ? cell->text(QAccessible::Name) : QString(), text));
                    break;
                }
            }
        }
    }

    // The window lies whole where the user sees it, and nothing in it is cut.
    void checkFit(QWidget *window)
    {
        const QString caption = WindowCaption(window);
        checkPlace(window);
        const QRect inside = window->rect();
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisible() || widget->window() != window->window())
                continue;
            const QRect at(widget->mapTo(window, QPoint(0, 0)), widget->size());
            const bool ownsText =
                qobject_cast<QLabel *>(widget) || qobject_cast<QLineEdit *>(widget) || qobject_cast<DataGrid *>(widget);
            if (ownsText && !inside.contains(at) && !isInternal(widget, window))
                misfit(caption,
                       QStringLiteral("%1 %2 lies outside the window (%3 in %4)")
                           .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                                rectText(at), rectText(inside)));
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                if (label->text().isEmpty())
                    continue;
                const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                                   : label->sizeHint().width() > label->width();
                if (cut)
                    misfit(caption,
                           QStringLiteral("label \"%1\" cut (%2 px, needs %3)")
                               .arg(label->text())
                               .arg(label->width())
                               .arg(label->sizeHint().width()));
            } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
                // A field the program fills is read whole; one the user types into
                // scrolls with the cursor once its text is a description.
                const bool typed = !edit->isReadOnly() && edit->text().size() > kDescriptionLength;
                if (edit->text().isEmpty() || typed || edit->echoMode() != QLineEdit::Normal)
                    continue;
                const int space = fieldTextSpace(edit);
                if (edit->fontMetrics().horizontalAdvance(edit->text()) > space)
                    misfit(
                        caption,
                        QStringLiteral("field %1 \"%2\" cut (%3 px)").arg(edit->objectName(), edit->text()).arg(space));
            } else if (auto *grid = qobject_cast<DataGrid *>(widget)) {
                checkGrid(caption, grid, kReadWhole.contains(window->objectName()));
                checkAccessibleTable(caption, grid);
            }
        }
    }

    // The window as it is shown, with the search panels of its grids, and every page of
    // its tab widgets.
    void audit(QWidget *window)
    {
        QApplication::processEvents();
        m_opened.append(WindowCaption(window));
        saveShot(window);
        checkFit(window);
        // Every window has at least a button; none read means the window was not shown.
        if (auditVisible(window) == 0)
            m_offenders.append(WindowCaption(window) + QStringLiteral(": no input or button shown"));
        // The search panels of the grids, which Ctrl+F or a typed letter opens.
        for (DataGrid *grid : window->findChildren<DataGrid *>())
            if (grid->isVisible() && grid->isSearchPanelEnabled())
                grid->openSearchPanel();
        QApplication::processEvents();
        auditVisible(window);
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            const int current = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (page == current || !tabs->isTabEnabled(page))
                    continue;
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                auditVisible(window);
            }
            tabs->setCurrentIndex(current);
        }
    }

    // Presses what the window names `text` (PressNamed); "monthStart:<date edit>" sets that
    // date edit to the first of this month (the demo rows' month).
    bool press(QWidget *window, const QString &text)
    {
        if (text.startsWith(QStringLiteral("monthStart:"))) {
            auto *date = window->findChild<QDateEdit *>(text.mid(11));
            if (!date) {
                QTest::qFail(qPrintable(WindowCaption(window) + QStringLiteral(": no date edit ") + text.mid(11)),
                             __FILE__, __LINE__);
                return false;
            }
            const QDate today = QDate::currentDate();
            date->setDate(QDate(today.year(), today.month(), 1));
            QApplication::processEvents();
            return true;
        }
        if (PressNamed(window, text))
            return true;
        if (text.startsWith(QStringLiteral("row:"))) {
            QTest::qFail(qPrintable(QStringLiteral("%1: no row shows \"%2\"").arg(WindowCaption(window), text.mid(4))),
                         __FILE__, __LINE__);
            return false;
        }
        QStringList available;
        QList<QAction *> actions = window->findChildren<QAction *>();
        actions += window->actions();
        for (QAction *action : actions)
            if (!action->text().isEmpty())
                available.append(StrippedText(action->text()));
        QTest::qFail(qPrintable(QStringLiteral("%1: nothing to press named \"%2\" (actions: %3)")
                                    .arg(WindowCaption(window), text, available.join(QStringLiteral(", ")))),
                     __FILE__, __LINE__);
        return false;
    }

    void driveDialog(QDialog &dialog)
    {
        dialog.activateWindow();
        if (!QTest::qWaitForWindowExposed(&dialog))
            qWarning("the dialog was not shown");
        const QString className = QString::fromLatin1(dialog.metaObject()->className());
        audit(&dialog);
        // A dialog that opens maximised is seen whole at its normal size too (restored,
        // or where the system does not maximise it).
        if (dialog.isMaximized()) {
            dialog.showNormal();
            QApplication::processEvents();
            saveShot(&dialog);
            checkFit(&dialog);
            dialog.showMaximized();
            QApplication::processEvents();
        }
        if (m_firstField.contains(className)) {
            QWidget *focused = dialog.focusWidget();
            if (!focused || focused->objectName() != m_firstField.value(className))
                misfit(WindowCaption(&dialog),
                       QStringLiteral("opens with the focus on %1, not on its first field %2")
                           .arg(focused ? focused->objectName() : QStringLiteral("nothing"),
                                m_firstField.value(className)));
        }
        if (auto answer = m_answerDialog.value(className)) {
            answer(dialog);
            return;
        }
        for (const QString &text : m_insideDialog.value(className)) {
            if (!dialog.isVisible())
                break;
            press(&dialog, text);
            QApplication::processEvents();
        }
        if (m_insideDialog.contains(className) && dialog.isVisible())
            auditVisible(&dialog);  // what the presses showed (the transit list, ...)
        if (dialog.isVisible())
            dialog.close();
    }

    // The sub-windows opened since `before`: each is audited, its inner dialogs opened by
    // the presses given, then closed.
    void auditNewChildren(const QList<QMdiSubWindow *> &before, const QStringList &presses)
    {
        const QList<QMdiSubWindow *> now = m_program.workArea()->subWindowList();
        for (QMdiSubWindow *sub : now) {
            if (before.contains(sub))
                continue;
            QWidget *child = sub->widget();
            audit(child);
            for (const QString &text : presses) {
                const QList<QMdiSubWindow *> beforePress = m_program.workArea()->subWindowList();
                if (press(child, text))
                    auditNewChildren(beforePress, {});
            }
            if (!presses.isEmpty()) {
                saveShot(child);
                auditVisible(child);  // what the presses showed in the window (a panel, ...)
                checkFit(child);      // and that it is seen whole
            }
        }
        for (QMdiSubWindow *sub : m_program.workArea()->subWindowList())
            if (!before.contains(sub))
                sub->close();
        QApplication::processEvents();
    }

    // The buttons of the window bar read their captions whole while the bar has room for
    // them: "Jurnal Pajak" and "Jurnal Pendapatan Lainnya", "Neraca Saldo" and "Neraca"
    // are told apart.
    void checkWindowBar()
    {
        auto *bar = m_program.window()->findChild<WindowBar *>();
        if (!bar || !bar->isVisible())
            return;
        int taken = 0;
        for (int index = 0; index < bar->count(); ++index)
            taken += bar->tabRect(index).width();
        if (taken > bar->width())
            return;  // the bar scrolls
        for (int index = 0; index < bar->count(); ++index) {
            QStyleOptionTab option;
            option.initFrom(bar);
            option.rect = bar->tabRect(index);
            option.text = bar->tabText(index);
            option.icon = bar->tabIcon(index);
            option.iconSize = bar->iconSize();
            option.shape = bar->shape();
            option.documentMode = bar->documentMode();
            const int space = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar).width();
            const int needed = bar->fontMetrics().horizontalAdvance(StrippedText(bar->caption(index)));
            if (needed > space)
                misfit(QStringLiteral("window bar"),
                       QStringLiteral("button \"%1\" cut (%2 px, needs %3)")
                           .arg(bar->caption(index))
                           .arg(space)
                           .arg(needed));
        }
    }

    // A child window the item opened comes on top: it is the active one, and the window
    // that was active before lies beneath it.
    void checkOnTop(const QList<QMdiSubWindow *> &before, QMdiSubWindow *base)
    {
        QMdiArea *area = m_program.workArea();
        QMdiSubWindow *opened = nullptr;
        for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
            if (!before.contains(sub))
                opened = sub;
        if (!opened)
            return;  // a modal dialog
        const QString caption = WindowCaption(opened->widget());
        if (area->activeSubWindow() != opened)
            misfit(caption,
                   QStringLiteral("opens but is not the active window (the active one: %1)")
                       .arg(area->activeSubWindow() ? WindowCaption(area->activeSubWindow()->widget())
                                                    : QStringLiteral("none")));
        if (!opened->isVisible())
            misfit(caption, QStringLiteral("opens hidden"));
        const QList<QMdiSubWindow *> stacking = area->subWindowList(QMdiArea::StackingOrder);
        if (base && stacking.indexOf(base) > stacking.indexOf(opened)
            && base->geometry().intersects(opened->geometry()))
            misfit(caption, QStringLiteral("opens beneath %1").arg(WindowCaption(base->widget())));
    }

    void reportOffenders()
    {
        const QStringList errors = m_program.errors();
        const QStringList offenders = m_offenders;
        const QStringList misfits = m_misfits;
        m_program.errors().clear();
        m_offenders.clear();
        m_misfits.clear();
        m_seen.clear();
        QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("errors shown:\n") + errors.join(u'\n')));
        for (const QString &line : misfits)
            qWarning().noquote() << "not seen whole:" << line;
        for (const QString &offender : offenders)
            qWarning().noquote() << "without a name:" << offender;
        QVERIFY2(offenders.isEmpty(),
                 qPrintable(
                     QStringLiteral("%1 inputs and buttons without a name, listed above").arg(offenders.size())));
        QVERIFY2(misfits.isEmpty(),
                 qPrintable(QStringLiteral("%1 windows or texts not seen whole, listed above").arg(misfits.size())));
    }

private slots:
    void initTestCase()
    {
        // A confirmation is answered "Ya" (closing a window that asks), an "Error" box fails
        // the test function that showed it.
        KV_CREATE_TEST_DATABASE(m_program.database());
        QVERIFY2(m_program.prepare([this](QDialog &dialog) { driveDialog(dialog); }),
                 qPrintable(m_program.errorText()));
        // The report templates beside the program, for the previews.
        QVERIFY(
            QFile::link(QStringLiteral(KV_SOURCE_DIR "/reports"), m_program.homeFilePath(QStringLiteral("reports"))));
        // The account the last payment went to, which the payment dialog proposes: read whole.
        SetOption(BayarKeDataOption(), QStringLiteral("1120102"), true);
        SetOption(BayarKeTextOption(), QStringLiteral("1.1.2.01.02 Bank Mandiri"), true);
        // A user without full rights, whose rights the rights editor shows.
        const QString budi =
            QStringLiteral("insert into sys_user (nama_depan, uid, pwd, unit) values ('Budi', 'budi', '%1', '001')")
                .arg(PasswordHash(QStringLiteral("rahasia")));
        QVERIFY2(m_program.run(budi), qPrintable(m_program.errorText()));

        m_answerDialog.insert(QStringLiteral("TFLogin"),
                              [](QDialog &dialog) { LiveProgram::LogInAsAdmin(static_cast<TFLogin &>(dialog)); });
        m_answerDialog.insert(QStringLiteral("TFPilihCabang"), [this](QDialog &dialog) {
            press(&dialog, QStringLiteral("cbDetail"));  // the unit's details, read too
            auditVisible(&dialog);
            QVERIFY(LiveProgram::ChooseUnit(static_cast<TFPilihCabang &>(dialog), QStringLiteral("001")));
        });

        // The dialogs opened from buttons inside dialogs: the passenger dialog, the transit
        // list and the customer window of the new-issue form, the journal view of the
        // journals of a booking, the user editor and the rights editor.
        m_insideDialog.insert(QStringLiteral("TFNewIssued"),
                              {QStringLiteral("Add"), QStringLiteral("Transit"),
                               QStringLiteral("Edit Data Customer...")});
        m_insideDialog.insert(QStringLiteral("TFShowIssuedJurnal"), {QStringLiteral("Detail...")});
        m_firstField.insert(QStringLiteral("TFEditCustomer"), QStringLiteral("eNama"));
        m_firstField.insert(QStringLiteral("TFEditSupplier"), QStringLiteral("eNama"));
        m_insideDialog.insert(QStringLiteral("TFUsers"),
                              {QStringLiteral("Tambah"), QStringLiteral("row:budi"), QStringLiteral("Hak Akses")});

        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY2(screen->geometry().size() == kScreen,
                 qPrintable(QStringLiteral("the test needs a screen of 1366 x 768, it runs on %1")
                                .arg(rectText(screen->geometry()))));
        QVERIFY2(m_program.start(kMainWindow), qPrintable(m_program.errorText()));
        QVERIFY(QTest::qWaitForWindowExposed(m_program.window()));
        m_program.window()->setGeometry(kMainWindow);
        QApplication::processEvents();
        reportOffenders();
    }

    void cleanupTestCase() { m_program.stop(); }

    void theMainWindow()
    {
        audit(m_program.window());
        reportOffenders();
    }

    // The lock of the status bar's "Quick Menu": read, then unlocked with the password.
    void theScreenLock()
    {
        bool unlocked = false;
        m_answerDialog.insert(QStringLiteral("TFScreenLocker"), [&unlocked](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edPassword"))->setText(LiveProgram::AdminPassword);
            dialog.findChild<QAbstractButton *>(QStringLiteral("btnUnlock"))->click();
            unlocked = dialog.result() == TagAccepted;
        });
        const int openedBefore = int(m_opened.size());
        MenuAction(m_program.window(), QStringLiteral("LockScreen1"))->trigger();
        m_answerDialog.remove(QStringLiteral("TFScreenLocker"));
        QCOMPARE(m_opened.size(), openedBefore + 1);
        QVERIFY(unlocked);
        reportOffenders();
    }

    // The windows of the "Tiket" menu opened one over another, the first being the ticket
    // list, which maximises itself: each new one comes on top of the one before.
    void ticketWindowsOpenOnTop()
    {
        QMdiArea *area = m_program.workArea();
        QPointer<QMdiSubWindow> previous;
        for (const QString &item : {QStringLiteral("TiketPesawat1"), QStringLiteral("CancelRefund1"),
                                    QStringLiteral("TopupSaldo1"), QStringLiteral("WebViewer1")}) {
            const QList<QMdiSubWindow *> before = area->subWindowList();
            MenuAction(m_program.window(), item)->trigger();
            QApplication::processEvents();
            checkOnTop(before, previous);
            previous = area->activeSubWindow();
            QVERIFY2(previous && !before.contains(previous),
                     qPrintable(item + QStringLiteral(" opened no child window")));
            checkPlace(previous->widget());
        }
        for (QMdiSubWindow *sub : area->subWindowList())
            sub->close();
        QApplication::processEvents();
        reportOffenders();
    }

    // The windows of the menu (MenuWindowItems), each with the dialogs behind its buttons and
    // more: the ticket's prints and the cancellation of the ticket with the longest route;
    // the ledger's print and the ledger with its account tree hidden, its columns taking the
    // room; the journals of the demo rows' month, each voucher in its bold header row; the
    // balance sheet beside an earlier date, with its two dates as titles; the unit's picture
    // dialog.
    void menuWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("presses");  // inside the child window it opens
        QTest::addColumn<int>("over");             // opened over "Daftar Bank" (Over...)

        QHash<QString, QStringList> presses = MenuWindowPresses();
        presses[QStringLiteral("TiketPesawat1")] +=
            {QStringLiteral("Print Sampul Tiket"), QStringLiteral("Print Invoice"), QStringLiteral("Batch Print"),
             QStringLiteral("row:1262100000011"), QStringLiteral("Cancel")};
        presses[QStringLiteral("BukuBesar1")] += {QStringLiteral("Print"), QStringLiteral("acShowCOA")};
        presses[QStringLiteral("DaftarJurnal1")] = {QStringLiteral("monthStart:dp1")};
        presses[QStringLiteral("Neraca1")] = {QStringLiteral("ckDual")};
        presses[QStringLiteral("UnitKerjaCabang1")] += {QStringLiteral("Pilih logo")};
        for (const QString &item : MenuWindowItems(m_program.window())) {
            QTest::newRow(qPrintable(item)) << item << presses.value(item) << int(OverNothing);
            QTest::newRow(qPrintable(item + QStringLiteral(" over a maximised window")))
                << item << presses.value(item) << int(OverMaximized);
            QTest::newRow(qPrintable(item + QStringLiteral(" over a normal window")))
                << item << presses.value(item) << int(OverNormal);
        }
    }

    void menuWindows()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, presses);
        QFETCH(int, over);
        QPointer<QMdiSubWindow> base;
        if (over != OverNothing) {
            const QList<QMdiSubWindow *> empty = m_program.workArea()->subWindowList();
            MenuAction(m_program.window(), QStringLiteral("DaftarBank1"))->trigger();
            for (QMdiSubWindow *sub : m_program.workArea()->subWindowList())
                if (!empty.contains(sub))
                    base = sub;
            QVERIFY(base);
            if (over == OverMaximized)
                base->showMaximized();
            else
                base->showNormal();
            QApplication::processEvents();
        }
        const QList<QMdiSubWindow *> before = m_program.workArea()->subWindowList();
        const int openedBefore = int(m_opened.size());
        MenuAction(m_program.window(), item)->trigger();
        QApplication::processEvents();
        checkOnTop(before, base);
        checkWindowBar();
        auditNewChildren(before, presses);
        if (base)
            base->close();
        QApplication::processEvents();
        QVERIFY2(m_opened.size() > openedBefore, "the item opened no window");
        reportOffenders();
    }
};

QTEST_MAIN(TestWindowsAccessibleLive)
#include "test_windows_accessible_live.moc"
