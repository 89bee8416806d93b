/*
 * Holds the profiles in memory for an editor. It keeps the rows, a current index (-1 when there is
 * none) and a state of Browse, Insert or Edit with an edit buffer. append and edit fill the
 * buffer, post checks it and stores it cut to widths, and cancel discards it. Moving, deleting,
 * copying and enabling act only in Browse.
 */
#include "session/profile_table.h"

void ProfileTable::load(const QList<TKoneksiProfile> &rows)
{
    m_rows = rows;
    m_state = State::Browse;
    // The first row is current unless a later row is enabled: flags N, Y, Y make row 1 current.
    m_current = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (IsEnabledProfile(m_rows[i])) {
            m_current = i;
            break;
        }
    }
}

void ProfileTable::setCurrentRow(int row)
{
    // An out-of-range row, or any row while editing, is ignored.
    if (m_state == State::Browse && row >= 0 && row < m_rows.size())
        m_current = row;
}

const TKoneksiProfile &ProfileTable::current() const
{
    // The static record gives a reference that stays valid when there are no rows.
    static const TKoneksiProfile cleared;
    // While editing, current() returns the buffer, so a form shows the values not yet posted.
    if (isEditing())
        return m_buffer;
    return m_current >= 0 ? m_rows[m_current] : cleared;
}

void ProfileTable::append()
{
    // An open edit is cancelled first, and its changes are lost.
    if (isEditing())
        cancel();
    m_buffer = TKoneksiProfile{};
    m_state = State::Insert;
}

void ProfileTable::edit()
{
    if (m_state != State::Browse)
        return;
    if (m_current < 0) {  // there is no row to edit: editing starts a new one
        append();
        return;
    }
    m_buffer = m_rows[m_current];
    m_state = State::Edit;
}

bool ProfileTable::isValid(const TKoneksiProfile &row)
{
    // A name of only spaces, port 0 or port 70000 fails; duplicate names are not checked here.
    return !row.profile.trimmed().isEmpty() && row.port >= 1 && row.port <= 65535;
}

bool ProfileTable::post()
{
    if (!isEditing())
        return true;
    if (!isValid(m_buffer))
        return false;
    const TKoneksiProfile stored = CutToWidths(m_buffer);
    if (m_state == State::Insert) {
        m_rows.append(stored);
        // A newly posted row becomes the current one.
        m_current = int(m_rows.size()) - 1;
    } else {
        m_rows[m_current] = stored;
    }
    m_state = State::Browse;
    return true;
}

void ProfileTable::cancel()
{
    m_state = State::Browse;
    m_buffer = TKoneksiProfile{};
}

void ProfileTable::deleteCurrent()
{
    if (m_state != State::Browse || m_current < 0)
        return;
    m_rows.removeAt(m_current);
    // Deleting the last row makes the new last row current; deleting the only row leaves -1.
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
}

bool ProfileTable::appendCopy(const QString &name)
{
    if (m_state != State::Browse || m_current < 0)
        return false;
    TKoneksiProfile copy = m_rows[m_current];
    copy.profile = name;
    // The copy never inherits the enabled flag.
    copy.enabled = QStringLiteral("N");
    if (!isValid(copy))
        return false;
    m_rows.append(CutToWidths(copy));
    m_current = int(m_rows.size()) - 1;
    return true;
}

void ProfileTable::enableCurrentOnly()
{
    if (m_state != State::Browse || m_current < 0)
        return;
    SetActiveProfile(m_rows);
    // After every flag is cleared, the current row is the only one with "Y".
    m_rows[m_current].enabled = QStringLiteral("Y");
}

int ParsePortText(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok, 10);
    // " 3306 " gives 3306; "abc" or "" gives 0, which isValid refuses.
    return ok ? port : 0;
}

QString ProfilePostFailedText()
{
    return QStringLiteral("Kesalahan. Data gagal disimpan. Pastikan : \r* Semua data diisi.\r"
                          "* Tidak ada Nama Profil yang sama.");
}
