#include "modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <vector>

namespace modal {
namespace {

struct State : QObject {
    std::deque<Answer> answers;
    int in_flight = 0;             // answers taken but not yet run
    QStringList unexpected;
    QPointer<QWidget> last;        // the widget most recently answered
    QPointer<QWidget> waiting;     // an unanswered modal widget
    // The widgets whose answers are running, innermost last. An answer can
    // open a further modal widget (a file dialog asks before replacing a
    // file), and when that one closes its owner is briefly the active modal
    // widget again while the first answer finishes: it must not take the
    // next answer then. A dialog that stays open after its answer returned
    // (a refused input) takes the next one as before.
    std::vector<QPointer<QWidget>> answering;
    QDeadlineTimer waiting_since;
    QTimer timer;

    State() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == last)
            return;
        for (const QPointer<QWidget>& busy : answering)
            if (busy == w)
                return;
        if (!answers.empty()) {
            Answer a = std::move(answers.front());
            answers.pop_front();
            last = w;
            waiting = nullptr;
            // Run the answer outside this timer's slot: an answer may open a
            // further modal widget, and a timer is not re-entered while its
            // slot runs.
            QPointer<QWidget> target = w;
            ++in_flight;
            QTimer::singleShot(0, this, [this, a = std::move(a), target] {
                --in_flight;
                if (!target)
                    return;
                answering.push_back(target);
                a(target);
                answering.pop_back();
            });
            return;
        }
        if (waiting != w) {
            waiting = w;
            waiting_since = QDeadlineTimer(5000);
            return;
        }
        if (waiting_since.hasExpired()) {
            unexpected << title(w) + ": " + text(w);
            last = w;
            waiting = nullptr;
            reject(w);
        }
    }
};

State& state() {
    static State* s = new State;
    return *s;
}

} // namespace

void answer(Answer a) { state().answers.push_back(std::move(a)); }

int pending() { return static_cast<int>(state().answers.size()) + state().in_flight; }

QStringList unexpected() {
    QStringList list = state().unexpected;
    state().unexpected.clear();
    return list;
}

void reset() {
    state().answers.clear();
    state().unexpected.clear();
}

void set(QWidget* dialog, const char* object_name, const QVariant& value) {
    QWidget* w = dialog->findChild<QWidget*>(object_name);
    if (!w)
        qFatal("modal::set: no widget named %s", object_name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(value.toString());
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(c->findText(value.toString()));
    else if (auto* s = qobject_cast<QSpinBox*>(w))
        s->setValue(value.toInt());
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isChecked() != value.toBool())
            b->click();
    } else
        qFatal("modal::set: cannot fill %s", object_name);
}

void click(QWidget* dialog, const char* object_name) {
    auto* b = dialog->findChild<QAbstractButton*>(object_name);
    if (!b)
        qFatal("modal::click: no button named %s", object_name);
    b->click();
}

void accept(QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->accept();
}

void press_ok(QWidget* dialog) {
    for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            if (!ok->isEnabled())
                qFatal("modal::press_ok: OK is disabled");
            ok->click();
            return;
        }
    }
    qFatal("modal::press_ok: the dialog has no OK button");
}

void reject(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        if (box->escapeButton())
            box->escapeButton()->click();
        else if (!box->buttons().isEmpty())
            box->buttons().first()->click();
        return;
    }
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
    else
        dialog->close();
}

QString title(QWidget* box) { return box->windowTitle(); }

QString text(QWidget* box) {
    if (auto* m = qobject_cast<QMessageBox*>(box))
        return m->text();
    return QString();
}

void press(QWidget* box, int standard_button) {
    auto* m = qobject_cast<QMessageBox*>(box);
    if (!m)
        qFatal("modal::press: not a message box");
    QAbstractButton* b = m->button(static_cast<QMessageBox::StandardButton>(standard_button));
    if (!b)
        qFatal("modal::press: the message box has no such button");
    b->click();
}

Answer choose_file(const QString& path) {
    return [path](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d)
            qFatal("modal::choose_file: not a file dialog");
        // Directory first, then the bare name: a full path given at once is
        // not always taken while the dialog's file model is still loading.
        d->setDirectory(QFileInfo(path).absolutePath());
        d->selectFile(QFileInfo(path).fileName());
        if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit"))
            edit->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(d)->accept();
    };
}

Answer enter_text(const QString& text) {
    return [text](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        if (!d)
            qFatal("modal::enter_text: not an input dialog");
        d->setTextValue(text);
        d->accept();
    };
}

Answer enter_int(int value) {
    return [value](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        if (!d)
            qFatal("modal::enter_int: not an input dialog");
        d->setIntValue(value);
        d->accept();
    };
}

Answer press_button(int standard_button, QString* seen_text, QString* seen_title) {
    return [=](QWidget* w) {
        if (seen_text)
            *seen_text = text(w);
        if (seen_title)
            *seen_title = title(w);
        press(w, standard_button);
    };
}

Answer note(QStringList* seen) {
    return [seen](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        if (!m)
            qFatal("modal::note: not a message box");
        *seen << title(w) + ": " + text(w);
        m->buttons().first()->click();
    };
}

Answer cancel() {
    return [](QWidget* w) { reject(w); };
}

bool wait_done(int timeout_ms) {
    return QTest::qWaitFor([] { return pending() == 0; }, timeout_ms);
}

} // namespace modal

QString fixture(const QString& name) { return QStringLiteral(LUMBO_FIXTURES "/") + name; }

namespace {

// Waits until the X server takes a connection, and keeps that connection open
// for the life of the program. The suite's programs start and end two at a
// time against one Xvfb; a program that connects at the moment the server is
// between clients (resetting, or just started) can be refused once, and Qt
// then aborts before the first test. Holding a connection of our own from the
// first success on means the server cannot reset before QApplication connects.
// libxcb is loaded at run time: Qt's xcb platform already depends on it, so
// this needs no headers and no build dependency.
void wait_for_display() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") ||
        qgetenv("QT_QPA_PLATFORM") == QByteArrayLiteral("offscreen"))
        return;
    static QLibrary xcb(QStringLiteral("xcb"), 1);
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    auto has_error = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    if (!connect || !has_error || !disconnect)
        return;
    for (int attempt = 1; attempt <= 50; ++attempt) {
        void* connection = connect(nullptr, nullptr);
        if (!has_error(connection)) {
            if (attempt > 1)
                fprintf(stderr, "The display took a connection at attempt %d.\n", attempt);
            return; // left open on purpose, see above
        }
        disconnect(connection);
        QThread::msleep(200);
    }
}

} // namespace

void prepare_test_application() {
    wait_for_display();
    QStandardPaths::setTestModeEnabled(true);
    // Each test program keeps its settings in a folder of its own, removed
    // when it ends: the programs run side by side, and one that sets the
    // last folder or a report option must not change what another reads.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}
