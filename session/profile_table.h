#pragma once
// The profile table of the connection dialog: the profiles in memory, a current row and
// the states browse, edit and insert. Nothing here reaches the file; the dialog saves
// the rows on OK.

#include "session/koneksi_profile.h"

#include <QList>

class ProfileTable
{
public:
    enum class State { Browse, Edit, Insert };

    // Takes the rows in browse state, positioned on the first enabled row (any case),
    // or on the first row.
    void load(const QList<TKoneksiProfile> &rows);

    const QList<TKoneksiProfile> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }

    // -1 on an empty table (or while the first row of an empty table is inserted).
    int currentRow() const { return m_current; }
    // Only in browse state; an index outside the rows is ignored.
    void setCurrentRow(int row);

    // What the fields show: the edit buffer while editing, else the current row (a
    // cleared record on an empty table).
    const TKoneksiProfile &current() const;
    // The edit buffer; only while editing.
    TKoneksiProfile &buffer() { return m_buffer; }

    void append();  // insert state with a cleared row that joins the end when posted
    void edit();    // edit state on the current row; on an empty table as append()
    // Stores the buffer (texts cut to their widths) and returns to browse state. Refused
    // (false, state kept) when the name is blank or the port is not 1 to 65535.
    bool post();
    void cancel();  // drops the buffer, back to browse

    void deleteCurrent();  // browse state only
    // Appends and posts a copy of the current row named `name` (cut to its width) with
    // enabled "N", which becomes the current row. Refused like post().
    bool appendCopy(const QString &name);

    // Marks the current row, by position, as the only enabled one.
    void enableCurrentOnly();

    static bool isValid(const TKoneksiProfile &row);

private:
    QList<TKoneksiProfile> m_rows;
    int m_current = -1;
    State m_state = State::Browse;
    TKoneksiProfile m_buffer;
};

// The port typed in the dialog: a whole number, or 0 when the text is not one ("3.306",
// "", "abc"), which the table refuses at posting.
int ParsePortText(const QString &text);

// The text of a refused post.
QString ProfilePostFailedText();
