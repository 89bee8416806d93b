#pragma once
// TFPilihCabang, "Pilih Kantor/Cabang": after a login the user picks the work unit he
// works in, from the units his login may open (the database's gen_accessible_unit).
//
// - "Pilih" (default button; also Enter or a double click in the list): with units
//   listed, tag 1 and close; with none, "Anda tidak memiliki akses ke unit manapun.
//   \rHubungi Admin untuk menentukan unit kerja Anda." and the picker stays (tag 2).
// - "Tutup": asks "Tutup Aplikasi?"; unless "Tidak", tag 2 and close.
// - "Detail »" shows the selected unit's address, telephone, fax and e-mail (window
//   height 323), or hides them again (195).
// The tag starts at 7; only tag 1 counts as a choice.

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

struct AccessibleUnit
{
    QString kode;
    QString nama;
    QString kota;
    QString alamat;
    QString telepon;
    QString fax;
    QString email;
};

// The units the login may open, as the database lists them.
QList<AccessibleUnit> ReadAccessibleUnits(const QString &login);

class TFPilihCabang : public QDialog
{
    Q_OBJECT
public:
    TFPilihCabang(const QString &userName, const QList<AccessibleUnit> &units, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    QString selectedKode() const;  // empty without a row

    void pilihClicked();
    void tutupClicked();
    void detailToggled(bool shown);

protected:
    // Escape is the "Tutup" button's key: it asks before the program ends.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWidgets();
    void fillList();
    void showDetail();

    QList<AccessibleUnit> m_units;
    int m_tag = 7;
    QLineEdit *m_userEdit = nullptr;
    QTableWidget *m_list = nullptr;
    QCheckBox *m_detailBox = nullptr;
    QGroupBox *m_detailGroup = nullptr;
    QLineEdit *m_alamatEdit = nullptr;
    QLineEdit *m_teleponEdit = nullptr;
    QLineEdit *m_faxEdit = nullptr;
    QLineEdit *m_emailEdit = nullptr;
    QPushButton *m_pilihButton = nullptr;
    QPushButton *m_tutupButton = nullptr;
};

constexpr int PilihCabangHeight = 195;
constexpr int PilihCabangDetailHeight = 323;

// Shows the picker over the units of the login. True with the chosen unit's code in
// `code` when "Pilih" closed it; false (code unchanged) otherwise.
bool PilihCabang(QString &code, const QString &userName, const QString &login, QWidget *parent = nullptr);
