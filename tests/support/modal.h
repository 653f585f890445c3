#pragma once

// Answers the modal dialogs and message boxes that a command opens, the way a
// user would: queue one answer per dialog before triggering the command; each
// answer runs when the next modal widget appears, fills its widgets by object
// name and accepts or rejects it. A modal widget that appears with no answer
// queued is rejected after a few seconds and recorded, so that a test fails
// instead of hanging.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;
class QMainWindow;

namespace modal {

using Answer = std::function<void(QWidget*)>;

// Queue an answer for the next modal widget that appears.
void answer(Answer a);
// Number of queued answers not yet used.
int pending();
// Texts ("title: text") of modal widgets that appeared with no answer queued;
// reading clears the list.
QStringList unexpected();
// Drop queued answers and records.
void reset();

// Fill a child widget found by object name: QLineEdit/QComboBox/QSpinBox/
// QAbstractButton (checked state) take the value's natural form.
void set(QWidget* dialog, const char* object_name, const QVariant& value);
void click(QWidget* dialog, const char* object_name);
void accept(QWidget* dialog);
// Clicks OK in the dialog's button box (so that its accepted handlers run).
void press_ok(QWidget* dialog);
void reject(QWidget* dialog);

// A message box's title and text, and pressing one of its standard buttons
// (a QMessageBox::StandardButton value).
QString title(QWidget* box);
QString text(QWidget* box);
void press(QWidget* box, int standard_button);

// Common answers.
Answer choose_file(const QString& path);     // file dialogs
Answer enter_text(const QString& text);      // QInputDialog::getText
Answer enter_int(int value);                 // QInputDialog::getInt
Answer press_button(int standard_button, QString* seen_text = nullptr,
                    QString* seen_title = nullptr); // message boxes
Answer cancel();
// Records "title: text" of a message box and presses its first button (OK).
Answer note(QStringList* seen);

// Wait until every queued answer has been used (or the timeout passes).
bool wait_done(int timeout_ms = 10000);

} // namespace modal

// Fixture files of the repository.
QString fixture(const QString& name);
// Prepares a test program: test paths, settings in a folder of its own, no
// native dialogs.
void prepare_test_application();

// main() for a test program: like QTEST_MAIN, with the preparation above.
#define LUMBO_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char** argv) {                                                              \
        prepare_test_application();                                                                \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// Compares two texts line by line first, so that a failure names the first
// line that differs, then as a whole.
#define QCOMPARE_TEXT(actual, expected)                                                            \
    do {                                                                                           \
        const QString actual_text_ = (actual);                                                     \
        const QString expected_text_ = (expected);                                                 \
        QCOMPARE(actual_text_.split('\n'), expected_text_.split('\n'));                            \
        QCOMPARE(actual_text_, expected_text_);                                                    \
    } while (0)
