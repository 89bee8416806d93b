/*
 * Builds the band with a logo at the left over four rows, the unit's name, address, telephone and
 * fax in the next column, and two flat buttons at the right. showUnit fills the labels from a
 * TUnitKerja and decodes the logo bytes. All labels show plain text, so a unit name with markup
 * characters appears exactly as typed.
 */
#include "app/header_band.h"

#include "core/records/unit_kerja.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace {

// showUnit scales every logo to this same height.
constexpr int kLogoHeight = 64;

QLabel *namedLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QToolButton *flatButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

HeaderBand::HeaderBand(QWidget *parent)
    : QFrame(parent)
    , m_logo(namedLabel("imgLogo", this))
    , m_name(namedLabel("lblNamaUnit", this))
    , m_address(namedLabel("lblAlamat", this))
    , m_telephone(namedLabel("lblTelepon", this))
    , m_fax(namedLabel("lblFax", this))
{
    setObjectName(QStringLiteral("headerBand"));
    setFrameShape(QFrame::StyledPanel);
    QFont big = m_name->font();
    big.setBold(true);
    // The name is shown at one and a half times the label font, for example 9 pt becomes 13.5 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_name->setFont(big);
    m_logo->setFixedHeight(kLogoHeight);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_logo, 0, 0, 4, 1);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(m_address, 1, 1);
    layout->addWidget(m_telephone, 2, 1);
    layout->addWidget(m_fax, 3, 1);
    // The empty column 2 takes all the spare width, which pushes the buttons to the right edge.
    layout->setColumnStretch(2, 1);
    layout->addWidget(flatButton("btnInvKosong", QStringLiteral("Inv. Kosong"), this), 0, 3);
    layout->addWidget(flatButton("btnGantiUser", QStringLiteral("Ganti User"), this), 1, 3);
}

void HeaderBand::showUnit(const TUnitKerja &unit, const QByteArray &logo)
{
    m_name->setText(unit.nama);
    m_address->setText(unit.alamat);
    // An empty number shows as "-", so the band never ends in a bare caption.
    auto orDash = [](const QString &number) { return number.trimmed().isEmpty() ? QStringLiteral("-") : number; };
    m_telephone->setText(QStringLiteral("Telepon ") + orDash(unit.telepon));
    // No space follows "Fax.", so an empty fax shows as "Fax.-".
    m_fax->setText(QStringLiteral("Fax.") + orDash(unit.fax));
    QPixmap picture;
    // Empty bytes are not decoded at all, and bytes that fail to decode also clear the label, so
    // the previous unit's logo never stays on screen.
    if (!logo.isEmpty() && picture.loadFromData(logo))
        m_logo->setPixmap(picture.scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
    else
        m_logo->clear();
}
