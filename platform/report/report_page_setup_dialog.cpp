/*
 * Offers a paper list, an orientation choice and four margin spin boxes, all seeded from a
 * ReportPageSetup, and reads them back as a new ReportPageSetup. Each paper entry carries its
 * portrait size in millimetres as item data. The constructor normalises the current page size to
 * portrait before matching it against those entries. setup() swaps width and height when the
 * landscape entry is chosen. The box accessors hand out the widgets themselves.
 */
#include "platform/report/report_page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPageSize>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One paper choice: the caption shown in the combo box and the Qt page size whose millimetre size
// becomes that entry's item data.
struct Paper
{
    const char *caption;
    QPageSize::PageSizeId id;
};
const Paper kPapers[] = {{"A4", QPageSize::A4},
                         {"A5", QPageSize::A5},
                         {"Letter", QPageSize::Letter},
                         {"Legal", QPageSize::Legal},
                         {"F4", QPageSize::Folio}};

// Sizes in portrait, width first.
QSizeF Portrait(QSizeF size)
{
    // Swaps a landscape size, so 297 x 210 becomes 210 x 297, and matching a paper then ignores
    // orientation.
    return size.width() > size.height() ? size.transposed() : size;
}

bool SameSize(QSizeF a, QSizeF b)
{
    // Allows half a millimetre in each dimension, so a stored 209.8 x 297.1 still matches the 210
    // x 297 A4 entry.
    return qAbs(a.width() - b.width()) < 0.5 && qAbs(a.height() - b.height()) < 0.5;
}

QDoubleSpinBox *MarginBox(qreal value, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    // Limits margins to 0–100 mm with one decimal, and setValue clamps a template margin outside
    // that range.
    box->setRange(0, 100);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

}  // namespace

ReportPageSetupDialog::ReportPageSetupDialog(const ReportPageSetup &setup, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Pengaturan Halaman"));
    const QSizeF portrait = Portrait(setup.pageSize);

    m_paper = new QComboBox(this);
    for (const Paper &paper : kPapers)
        m_paper->addItem(QLatin1String(paper.caption), QPageSize::size(paper.id, QPageSize::Millimeter));
    int current = -1;
    for (int i = 0; i < m_paper->count(); ++i)
        if (SameSize(m_paper->itemData(i).toSizeF(), portrait))
            current = i;
    // The extra entry stores the portrait size, so setup() treats it like the listed papers and
    // only swaps it for landscape.
    if (current < 0) {
        // The template's own size stays on offer.
        m_paper->addItem(QStringLiteral("%1 x %2 mm").arg(portrait.width()).arg(portrait.height()), portrait);
        current = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(current);

    m_orientation = new QComboBox(this);
    m_orientation->addItem(QStringLiteral("Tegak (portrait)"));
    m_orientation->addItem(QStringLiteral("Mendatar (landscape)"));
    // Reads orientation from the unnormalised size: a page is landscape only when wider than tall,
    // so a square page counts as portrait.
    m_orientation->setCurrentIndex(setup.pageSize.width() > setup.pageSize.height() ? 1 : 0);

    m_left = MarginBox(setup.margins.left(), this);
    m_top = MarginBox(setup.margins.top(), this);
    m_right = MarginBox(setup.margins.right(), this);
    m_bottom = MarginBox(setup.margins.bottom(), this);

    auto *form = new QFormLayout;
    // The ampersands in the captions mark mnemonics, and setBuddy makes each label's shortcut
    // focus its field.
    const struct
    {
        const char *caption;
        QWidget *field;
    } rows[] = {{"&Kertas:", m_paper},    {"&Orientasi:", m_orientation}, {"Margin k&iri:", m_left},
                {"Margin &atas:", m_top}, {"Margin ka&nan:", m_right},    {"Margin &bawah:", m_bottom}};
    for (const auto &row : rows) {
        auto *label = new QLabel(QString::fromUtf8(row.caption), this);
        label->setBuddy(row.field);
        form->addRow(label, row.field);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Batal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

ReportPageSetup ReportPageSetupDialog::setup() const
{
    // The item data is always a portrait size, and index 1 is the landscape entry added second in
    // the constructor.
    QSizeF size = m_paper->currentData().toSizeF();
    if (m_orientation->currentIndex() == 1)
        size.transpose();
    return {size, QMarginsF(m_left->value(), m_top->value(), m_right->value(), m_bottom->value())};
}

QDoubleSpinBox *ReportPageSetupDialog::marginBox(Qt::Edge edge) const
{
    switch (edge) {
    case Qt::LeftEdge: return m_left;
    case Qt::TopEdge: return m_top;
    case Qt::RightEdge: return m_right;
    case Qt::BottomEdge: return m_bottom;
    }
    // Reached only for an edge value outside the four enumerators.
    return nullptr;
}
