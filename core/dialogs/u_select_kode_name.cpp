/*
 * Runs a caller's read-only SQL query and lets the user pick one row from a grid, returning chosen
 * fields of that row as text. SelectKodeName configures a TFSelectKodeName, runs it modally and
 * then asks returnValues for the current row. load refuses non-queries, opens the DataSet m_rows
 * and rebuilds the grid columns. Keys reach gridKeyPressed through the event filter on the grid's
 * view; m_pastEnd, cleared on each row change, remembers a first Down on the last row.
 */
#include "core/dialogs/u_select_kode_name.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/db_error.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableView>

namespace {

// Maps the DataSet field type to the grid column format. Floating fields are shown as money, and
// any type not listed here as plain text.
ColumnFormat FormatOfField(FieldType type)
{
    switch (type) {
    case FieldType::Float: return ColumnFormat::Money;
    case FieldType::Integer: return ColumnFormat::Integer;
    case FieldType::Date: return ColumnFormat::Date;
    case FieldType::DateTime: return ColumnFormat::DateTime;
    case FieldType::Time: return ColumnFormat::Time;
    default: return ColumnFormat::Text;
    }
}

// The lookup only reads: a text that is not a query is refused before it is sent.
void RequireQuery(const QString &sql)
{
    // The text must begin, after optional white space, with "select" or "with" in any case,
    // followed by white space. "  SELECT kode from t" passes; "update t ..." throws DbError with
    // code 0 and the text.
    static const QRegularExpression query(QStringLiteral("^\\s*(select|with)\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!query.match(sql).hasMatch())
        throw DbError(QStringLiteral("SQL not run: a lookup only reads (SELECT)."), 0, sql);
}

}  // namespace

QString StripFieldAlias(const QString &field)
{
    // lastIndexOf gives -1 when there is no ".", so the whole name is kept: "nama" stays "nama",
    // and "s.a.nama" gives "nama".
    return field.mid(field.lastIndexOf(QLatin1Char('.')) + 1);
}

QString FieldValueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return PlainNumberText(value.toDouble()).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // A date-time at exactly 00:00:00 is shown as the date alone, the same as a date value.
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(QStringLiteral("dd-MM-yyyy"));
        return dateTime.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

TFSelectKodeName::TFSelectKodeName(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FSelectKodeName"));
    buildWidgets();
    // The constructor gives the defaults of 500 by 300 and the title "Pilih Data"; SelectKodeName
    // sets both again from its options.
    setSize(0, 0);
    setCaption({});
}

void TFSelectKodeName::buildWidgets()
{
    m_rows = new DataSet(this);
    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setEditable(false);
    m_grid->setDataSet(m_rows);
    m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->installEventFilter(this);
    // Any move of the current row ends the past-the-end state, so Down on the last row must again
    // be pressed twice before the search panel opens.
    connect(m_rows, &DataSet::currentRowChanged, this, [this] { m_pastEnd = false; });
    connect(m_grid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click outside the rows gives an invalid index and does not accept.
        if (index.isValid())
            okClicked();
    });

    m_editAction = new QAction(QStringLiteral("Edit..."), this);
    m_editAction->setShortcut(QKeySequence(Qt::Key_F2));
    m_editAction->setToolTip(QStringLiteral("Edit Data..."));
    m_editAction->setEnabled(false);
    connect(m_editAction, &QAction::triggered, this, &TFSelectKodeName::editClicked);
    addAction(m_editAction);
    // The grid's pop-up menu: "Find" has no action, as it never had.
    auto *findAction = new QAction(QStringLiteral("Find"), this);
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->addAction(findAction);
    m_grid->view()->addAction(m_editAction);

    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // A window shortcut, so F3 reaches the search panel whichever widget of the dialog has focus.
    f3->setContext(Qt::WindowShortcut);
    connect(f3, &QShortcut::activated, this, [this] { m_grid->openSearchPanel(); });

    // The "Cari" row stays disabled: the grid's search panel does the searching.
    m_cariRow = new QWidget(this);
    m_cariRow->setObjectName(QStringLiteral("cariRow"));
    auto *cariLayout = new QHBoxLayout(m_cariRow);
    cariLayout->setContentsMargins(0, 0, 0, 0);
    auto *cariLabel = new QLabel(QStringLiteral("Cari"), m_cariRow);
    cariLayout->addWidget(cariLabel);
    m_cariEdit = new QLineEdit(m_cariRow);
    m_cariEdit->setObjectName(QStringLiteral("cariEdit"));
    cariLabel->setBuddy(m_cariEdit);
    m_cariEdit->setEnabled(false);
    cariLayout->addWidget(m_cariEdit);
    m_cariRow->setEnabled(false);

    m_editButton = new QPushButton(QStringLiteral("Edit..."), this);

    m_editButton->setObjectName(QStringLiteral("btnEdit"));
    m_editButton->setToolTip(QStringLiteral("Edit Data..."));
    m_editButton->setEnabled(false);
    m_editButton->setAutoDefault(false);
    // The button triggers the action, so F2, the pop-up menu and the button all end in
    // editClicked.
    connect(m_editButton, &QPushButton::clicked, m_editAction, &QAction::trigger);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    connect(m_okButton, &QPushButton::clicked, this, &TFSelectKodeName::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFSelectKodeName::cancelClicked);

    layOut({m_grid, m_cariRow}, {m_editButton}, {m_okButton, m_cancelButton});
}

void TFSelectKodeName::load(const QString &sql, const SqlParams &params, const KodeNameColumns &columns)
{
    RequireQuery(sql);
    // The text is checked before the query is set, so a refused text never reaches the connection.
    m_rows->setQuery(RequireKoneksi(), sql);
    for (const auto &[name, value] : params)
        m_rows->bind(name, value);
    m_rows->open();
    m_rows->first();

    // Each lookup keeps its own column layout: the window, whose name heads the layout's
    // section, is named after the fields it shows ("FSelectKodeName_gelar_nama_umur").
    QStringList shown;
    for (const QString &field : columns.displayFields)
        shown.append(StripFieldAlias(field));
    // Example: display fields "a.nama" and "umur" name the window "FSelectKodeName_nama_umur",
    // replacing the constructor's name.
    setObjectName(QStringLiteral("FSelectKodeName_") + shown.join(u'_'));

    m_grid->clearColumns();
    for (int i = 0; i < columns.displayFields.size(); ++i) {
        const QString field = columns.displayFields.at(i);
        const int index = m_rows->requireField(field);
        // value(i) gives an empty title when there are fewer titles than fields; widths likewise
        // default to 100.
        QString title = columns.titles.value(i);
        title.replace(QLatin1Char('|'), QLatin1Char('\n'));  // a title on two levels
        m_grid->addColumn({.field = field,
                           .title = title,
                           .format = FormatOfField(m_rows->field(index).type),
                           .width = columns.widths.value(i, 100)});
    }
}

void TFSelectKodeName::setSearchFields(const QStringList &fields)
{
    m_searchFields.clear();
    for (const QString &field : fields)
        m_searchFields.append(StripFieldAlias(field));
    m_cariEdit->setEnabled(!m_searchFields.isEmpty());
}

void TFSelectKodeName::setEditCallback(std::function<void()> callback)
{
    m_editCallback = std::move(callback);
    // An empty callback disables both the F2 action and the button, and a disabled action ignores
    // its trigger.
    m_editAction->setEnabled(bool(m_editCallback));
    m_editButton->setEnabled(bool(m_editCallback));
}

void TFSelectKodeName::setSize(int width, int height)
{
    // Each zero side falls back on its own default: setSize(0, 450) gives 500 by 450.
    resize(width != 0 ? width : 500, height != 0 ? height : 300);
}

void TFSelectKodeName::setCaption(const QString &caption)
{
    // A caption of only spaces counts as blank; a non-blank caption is kept untrimmed.
    setWindowTitle(caption.trimmed().isEmpty() ? QStringLiteral("Pilih Data") : caption);
}

void TFSelectKodeName::editClicked()
{
    if (m_editCallback)
        m_editCallback();
}

QStringList TFSelectKodeName::returnValues(const QStringList &returnFields) const
{
    QStringList values;
    // No row gives an empty list, which SelectKodeName reports as false even after OK.
    if (!m_rows->isActive() || m_rows->isEmpty() || m_rows->currentRow() < 0)
        return values;
    for (const QString &field : returnFields)
        values.append(FieldValueText(m_rows->value(field)));
    return values;
}

bool TFSelectKodeName::event(QEvent *event)
{
    // The base class handles the event first; the search panel is then opened each time the dialog
    // is shown or activated again.
    const bool handled = TagDialog::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        m_grid->openSearchPanel();
    return handled;
}

bool TFSelectKodeName::gridKeyPressed(int key)
{
    const int row = m_rows->currentRow();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: okClicked(); return true;
    // Up on the first row goes to the search panel. Down on the last row first reaches
    // the end of the data; a second Down there goes to the search panel (at once when the
    // list is empty).
    case Qt::Key_Up:
        // From row 1 onwards the grid moves up itself; row 0 and row -1 open the search panel.
        if (row > 0)
            return false;
        m_grid->openSearchPanel();
        return true;
    case Qt::Key_Down:
        // Example with 3 rows and row 2 current: the first Down sets m_pastEnd and is swallowed,
        // and the second opens the search panel. Row -1 (an empty list) opens it at once.
        if (row >= 0 && row < m_rows->rowCount() - 1)
            return false;
        if (row >= 0 && !m_pastEnd) {
            m_pastEnd = true;
            return true;
        }
        m_grid->openSearchPanel();
        return true;
    default: return false;
    }
}

bool TFSelectKodeName::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked off so that the keypad's Enter and arrows count. With Shift,
        // Ctrl or Alt held, the key goes to the grid unchanged.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && gridKeyPressed(key->key()))
            return true;
    }
    return TagDialog::eventFilter(watched, event);
}

bool SelectKodeName(const QString &sql, const QStringList &displayFields, const QStringList &titles,
                    const QStringList &searchFields, const QStringList &returnFields, const QList<int> &widths,
                    QStringList &result, int width, int height, const QString &caption,
                    std::function<void()> editCallback, const SqlParams &params, QWidget *parent)
{
    return SelectKodeName(SelectKodeNameOptions{sql, displayFields, titles, widths, searchFields, returnFields, width,
                                                height, caption, std::move(editCallback), params},
                          result, parent);
}

bool SelectKodeName(const SelectKodeNameOptions &options, QStringList &result, QWidget *parent)
{
    TFSelectKodeName dialog(parent);
    dialog.setEditCallback(options.editCallback);
    dialog.setSize(options.width, options.height);
    dialog.load(options.sql, options.params, {options.displayFields, options.titles, options.widths});
    dialog.setSearchFields(options.searchFields);
    dialog.setCaption(options.caption);
    if (ExecModal(dialog) != TagAccepted)
        return false;
    result = dialog.returnValues(options.returnFields);
    return !result.isEmpty();
}

qint64 PilihBankAccount(QString &akun, QString &nama, QString &noRek, QWidget *parent)
{
    akun.clear();
    nama.clear();
    noRek.clear();
    SelectKodeNameOptions lookup;
    lookup.sql = QStringLiteral("select nama_bank, bank_id, ref_id, no_rek, nama, akun from vw_bank_account");
    lookup.displayFields = {QStringLiteral("nama_bank"), QStringLiteral("nama"), QStringLiteral("no_rek")};
    lookup.titles = {QStringLiteral("Bank"), QStringLiteral("Nama"), QStringLiteral("No. Rekening")};
    lookup.widths = {150, 150, 150};
    lookup.returnFields = {QStringLiteral("ref_id"), QStringLiteral("nama"), QStringLiteral("akun"),
                           QStringLiteral("no_rek")};
    lookup.width = 400;
    lookup.height = 300;
    lookup.caption = QStringLiteral("Pilih Bank");
    QStringList values;
    if (!SelectKodeName(lookup, values, parent))
        return 0;
    // A true result means all four return fields were read, so indexes 0 to 3 exist.
    nama = values.at(1);
    akun = values.at(2);
    noRek = values.at(3);
    bool ok = false;
    const qint64 id = values.at(0).toLongLong(&ok);
    // A NULL or non-numeric ref_id gives text that fails toLongLong, so the id is 0.
    return ok ? id : 0;
}
