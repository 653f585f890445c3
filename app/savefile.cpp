#include "app/savefile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace {

qint64 failing_after = -1;
QString failing_reason;

// Written in pieces, so that a device that fills up stops the write part of
// the way through, as it would for a large report.
constexpr qint64 piece = 64 * 1024;

} // namespace

void fail_file_writes_after(qint64 bytes, const QString& reason) {
    failing_after = bytes;
    failing_reason = reason;
}

FileWriteResult write_whole_file(const QString& name, const QByteArray& bytes) {
    FileWriteResult result;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        result.reason = file.errorString();
        return result;
    }
    result.opened = true;
    const qint64 limit = failing_after >= 0 ? std::min<qint64>(failing_after, bytes.size())
                                            : bytes.size();
    qint64 done = 0;
    while (done < limit) {
        const qint64 n = file.write(bytes.constData() + done, std::min(piece, limit - done));
        if (n <= 0)
            break;
        done += n;
    }
    if (done < bytes.size()) {
        result.reason = failing_after >= 0 ? failing_reason : file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.reason = file.errorString();
        return result;
    }
    result.written = true;
    return result;
}

bool write_whole_file(QWidget* parent, const QString& name, const QByteArray& bytes) {
    const FileWriteResult result = write_whole_file(name, bytes);
    if (result.written)
        return true;
    QMessageBox box(QMessageBox::Critical,
                    result.opened ? "Error writing file" : "Error opening file",
                    result.opened ? "Unable to write file " + name + ": " + result.reason +
                                        ". The file on disk is unchanged."
                                  : "Unable to open file " + name + ": " + result.reason,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}

QString with_default_suffix(const QString& name, const QString& suffix) {
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name.endsWith(QLatin1Char('.')) ? name + suffix : name + '.' + suffix;
}

QString ask_save_file_name(QWidget* parent, const QString& title, const QString& directory,
                           const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension itself where it can, so that it asks
    // before replacing the file of that name; the name is checked again
    // for dialogs that leave it out.
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return with_default_suffix(dialog.selectedFiles().first(), suffix);
}
