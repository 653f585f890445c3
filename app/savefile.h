#pragma once

// Writing a whole file at once, so that a full disk, a quota or a crash in
// the middle of a write never leaves a cut-off file behind: the text goes to
// a file beside the target, which takes the target's place only when every
// byte is on disk. Every command that writes a file the user chose goes
// through here, and through the save dialog below that adds the extension.

#include <QByteArray>
#include <QString>

class QWidget;

struct FileWriteResult {
    bool written = false;
    bool opened = false; // false: the failure came before any byte was written
    QString reason;      // the system's words for the failure
};

// Writes `bytes` to `name`; the file is either the complete new text or, on
// failure, exactly what it was before.
FileWriteResult write_whole_file(const QString& name, const QByteArray& bytes);

// The same, reporting a failure in a critical box: "Error opening file" when
// the file could not be opened, "Error writing file" when the writing
// failed, each naming the file and the reason. True when written.
bool write_whole_file(QWidget* parent, const QString& name, const QByteArray& bytes);

// The save dialog of a command: a name without an extension gets `suffix`
// (without its point) so that the file can be opened again by its type; a
// name with an extension is kept as typed. Empty when cancelled.
QString ask_save_file_name(QWidget* parent, const QString& title, const QString& directory,
                           const QString& filter, const QString& suffix);
// The name as it is saved: `suffix` added when the name has no extension.
QString with_default_suffix(const QString& name, const QString& suffix);

// For tests of the failure path: the next writes stop after `bytes` bytes as
// a full disk would stop them, with `reason` as the system's words. A
// negative count writes normally again.
void fail_file_writes_after(qint64 bytes, const QString& reason = QString());
