#pragma once
// TFSelectKodeName, the generic lookup: the rows of an SQL text in chosen columns, and
// chosen fields of the row picked. PilihBankAccount, the lookup of the firm's bank
// accounts, is built on it.
//
// The grid is read-only, one row at a time, with its search panel and sort markers.
// Keys: the search panel opens when the dialog is activated and again on F3 anywhere in
// it; in the grid Enter accepts, a letter or digit opens the search panel, and so do Up
// on the first row and Down on the last; a double click on a row accepts. "Edit..."
// (F2, hint "Edit Data...") runs the caller's edit callback and is enabled only with
// one. Below the grid, a "Cari" row that is always disabled.

#include "platform/widgets/modal_dialog.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class DataSet;
class QAction;
class QLineEdit;
class QPushButton;
class TDBGridEh;

// Values bound to the ":name" placeholders of a lookup's SQL text.
using SqlParams = QList<QPair<QString, QVariant>>;

// The field name without its table alias: everything up to the last "." removed
// ("a.nama" gives "nama").
QString StripFieldAlias(const QString &field);

// A field's value as the lookup returns it: integers and texts as they are, numbers
// with a decimal comma ("1234,5"), dates "dd-MM-yyyy" (with " hh:mm:ss" for date-times),
// NULL as empty text.
QString FieldValueText(const QVariant &value);

struct KodeNameColumns
{
    QStringList displayFields;
    QStringList titles;
    QList<int> widths;
};

class TFSelectKodeName : public TagDialog
{
    Q_OBJECT
public:
    explicit TFSelectKodeName(QWidget *parent = nullptr);

    // Opens the SQL text (only a SELECT or WITH query is run) and shows the columns;
    // a title holding "|" is written on two lines. The window is named after the fields
    // shown, so each lookup stores its column layout in a section of its own.
    void load(const QString &sql, const SqlParams &params, const KodeNameColumns &columns);
    void setSearchFields(const QStringList &fields);  // kept without their aliases
    QStringList searchFields() const { return m_searchFields; }
    void setEditCallback(std::function<void()> callback);
    void setSize(int width, int height);      // 0: 500 wide, 300 high
    void setCaption(const QString &caption);  // blank: "Pilih Data"

    // The current row's return fields as text; empty when there is no row (none read,
    // or the search panel hides them all).
    QStringList returnValues(const QStringList &returnFields) const;

    void okClicked() { done(TagAccepted); }
    void editClicked();

    DataSet *rows() const { return m_rows; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    bool gridKeyPressed(int key);

    DataSet *m_rows = nullptr;
    TDBGridEh *m_grid = nullptr;
    // Down was pressed on the last row (the end of the data): the next Down there opens
    // the search panel. Any move of the current row clears it.
    bool m_pastEnd = false;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QAction *m_editAction = nullptr;
    QWidget *m_cariRow = nullptr;
    QLineEdit *m_cariEdit = nullptr;
    QStringList m_searchFields;
    std::function<void()> m_editCallback;
};

// Shows the rows of the SQL text; display fields, titles and widths go together by
// position, and every display and return field must be a column of the result. True
// when the user accepted a row: the result then holds each return field's value of
// that row as text, in the order of the return fields. False when cancelled (result
// untouched) or accepted with no row (result emptied). Values of the caller go into the
// text as ":name" placeholders bound through params.
bool SelectKodeName(const QString &sql, const QStringList &displayFields, const QStringList &titles,
                    const QStringList &searchFields, const QStringList &returnFields, const QList<int> &widths,
                    QStringList &result, int width = 0, int height = 0, const QString &caption = {},
                    std::function<void()> editCallback = {}, const SqlParams &params = {}, QWidget *parent = nullptr);

// The same with the arguments named, for calls that read better that way:
//
//     SelectKodeNameOptions lookup;
//     lookup.sql = "select kode, rekening, akun from vw_akun";
//     lookup.displayFields = {"akun"};
//     lookup.titles = {"Akun/Perkiraan"};
//     lookup.widths = {350};
//     lookup.searchFields = {"kode", "rekening"};
//     lookup.returnFields = {"kode", "akun"};
//     lookup.caption = "Pilih Rekening";
//     if (SelectKodeName(lookup, result)) ...
struct SelectKodeNameOptions
{
    QString sql;
    QStringList displayFields;
    QStringList titles;
    QList<int> widths;
    QStringList searchFields;
    QStringList returnFields;
    int width = 0;
    int height = 0;
    QString caption;
    std::function<void()> editCallback;
    SqlParams params;
};
bool SelectKodeName(const SelectKodeNameOptions &options, QStringList &result, QWidget *parent = nullptr);

// The firm's bank accounts ("Pilih Bank": "Bank", "Nama", "No. Rekening"). Returns the
// id of the bank account chosen (its ref_bank_account row), 0 when none, and sets its
// account code, name and number (empty when none).
qint64 PilihBankAccount(QString &akun, QString &nama, QString &noRek, QWidget *parent = nullptr);
