#pragma once
// The band under the window bar: the unit's logo (from the report header, stretched in
// proportion), its name, its address, "Telepon " with the telephone and "Fax." with the
// fax, and the two flat buttons "Inv. Kosong" and "Ganti User", which do nothing.

#include <QFrame>

class QLabel;
class QToolButton;
struct TUnitKerja;

class HeaderBand : public QFrame
{
    Q_OBJECT
public:
    explicit HeaderBand(QWidget *parent = nullptr);

    // The unit's texts and its logo (image bytes; empty or unreadable: no logo).
    void showUnit(const TUnitKerja &unit, const QByteArray &logo);

private:
    QLabel *m_logo;
    QLabel *m_name;
    QLabel *m_address;
    QLabel *m_telephone;
    QLabel *m_fax;
};
