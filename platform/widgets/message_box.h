#pragma once
// The four message boxes through which every window talks to the user and the
// "Warning" box of a blank required field, with the hook through which tests answer
// them. Texts use "\r" as the line break; they are always shown as plain text, since
// they often carry server or user text.

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// Warning: the box of a blank required field (CheckKosong): caption "Warning", a stop
// icon and one "OK" button. Pesan: a plain message, captioned with the program's name,
// without an icon, with one "OK" button.
enum class BoxKind { Konfirmasi, Peringatan, Error, Informasi, Warning, Pesan };

// Results of a confirmation, as the callers compare them.
constexpr int mrYa = 6;
constexpr int mrTidak = 7;

int ShowKonfirmasi(const QString &text);
void ShowPeringatan(const QString &text);
void ShowError(const QString &text);
void ShowInformasi(const QString &text);
void ShowPesan(const QString &text);
// The "Warning" box, owned by the given window (the active window when none).
void ShowWarning(const QString &text, QWidget *owner = nullptr);

QString BoxCaption(BoxKind kind);

// Builds the box exactly as it is shown (caption, icon, relabelled buttons, plain text).
// The caller owns it. Used by the routines above and by the tests of the box itself.
// A box is never taller or wider than its screen: a text with more lines than fit is cut
// after the lines that fit and ends in a line "…", and its whole text goes to the log
// "kv.error".
QMessageBox *BuildMessageBox(BoxKind kind, const QString &text, QWidget *parent = nullptr);

// Maps the button that closed a confirmation box to mrYa/mrTidak. Esc or closing the
// box by its frame counts as "Tidak", so callers that go on "unless Tidak" stop.
int ConfirmationResult(const QMessageBox &box);

// Tests replace the screen with an answerer: it receives every box (kind, caption,
// text) and returns the answer (mrYa/mrTidak for confirmations, ignored otherwise).
// An empty function restores the real boxes.
using MessageBoxAnswerer = std::function<int(BoxKind, const QString &caption, const QString &text)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
