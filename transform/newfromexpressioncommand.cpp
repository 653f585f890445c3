// File > New From Expression: the dialog, its syntax hint and the busy
// cursor around the command of transform/newfromexpression.cpp.
#include "app/busy.h"
#include "app/mainwindow.h"
#include "app/script.h"
#include "transform/newfromexpression.h"
#include "ui_mainwindow.h"

#include <QBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// A newcomer's first question is the notation: one line of it under the
// input dialog's field. The dialog lays out its widgets only when it is
// shown, so the line joins the layout then.
class SyntaxHint : public QObject {
public:
    SyntaxHint(QInputDialog* dialog, const QString& text) : QObject(dialog), text(text) {
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QInputDialog*>(watched);
        if (!dialog || event->type() != QEvent::Show || shown)
            return false;
        auto* layout = qobject_cast<QBoxLayout*>(dialog->layout());
        const auto* field = dialog->findChild<QLineEdit*>();
        if (!layout || !field)
            return false;
        shown = true;
        auto* hint = new QLabel(text, dialog);
        hint->setObjectName("syntaxHint");
        hint->setTextFormat(Qt::PlainText);
        const int at = layout->indexOf(const_cast<QLineEdit*>(field));
        layout->insertWidget(at >= 0 ? at + 1 : layout->count() - 1, hint);
        return false;
    }

private:
    QString text;
    bool shown = false;
};

} // namespace

void MainWindow::on_actionNew_From_Expression_triggered() {
    if (!save())
        return;
    QInputDialog dialog(this);
    dialog.setWindowTitle("New Truth Table");
    dialog.setLabelText("Expression:");
    dialog.setTextEchoMode(QLineEdit::Normal);
    SyntaxHint hint(&dialog, "Example: A*B + ~C");
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.textValue();
    if (text.isEmpty())
        return;

    // A long expression takes a moment to read, and its sheet to build: the
    // busy cursor shows for both, but not over a message box.
    boolexpr::ParseResult parsed;
    std::vector<std::string> names;
    QString refused;
    {
        const BusyCursor busy;
        refused = read_sheet_expression(text, parsed, names);
    }
    if (!refused.isEmpty()) {
        QMessageBox::critical(this, "Parsing Error", refused, QMessageBox::Ok);
        return;
    }
    QStringList variables;
    for (const std::string& name : names)
        variables << QString::fromStdString(name);
    record("new from expression " + script_word(text) + " " + script_words(variables));
    {
        const BusyCursor busy;
        new_from_expression(table_sheet, *this, text, parsed, names);
    }
    // The generated sheet is a new one: it must never be saved over the file
    // the previous sheet came from, so it is untitled as after New.
    fileName.clear();
    setWindowTitle("Untitled");
    selection_count->clear();
    set_modified(true);
    if (parsed.status == boolexpr::ParseResult::unparsed)
        QMessageBox::critical(this, "Parsing Error",
                              QString::fromStdString(boolexpr::message(parsed)), QMessageBox::Ok);
}
