// Graphs > XY Plot: the points, fit figures and page text as plain values, and
// the plot as the real web view draws it, read back with its own script.
#include "analyses/xyplotdialog.h"
#include "analyses/xyplotpage.h"
#include "app/mainwindow.h"
#include "app/webengine.h"
#include "commands.h"
#include "modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QWebEnginePage>
#include <QRegularExpression>
#include <QTableWidget>
#include <QWebEngineView>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// Registers vectors of floats as a metatype so that QTest data columns can carry them; the
// point_list and fit_figures rows depend on this.
Q_DECLARE_METATYPE(std::vector<float>)

namespace {

// The rows put this value where a case has no value, and expect that case to be left out of both
// the points and the figures.
const float missing = 99.0f;

// Runs a script in the page and waits for its value.
QVariant js(QWebEngineView* view, const QString& script) {
    // The answer is kept behind a shared pointer because the callback may run after a timed-out
    // call has returned, and it still needs somewhere to write. The flag records that an answer
    // came, since a script can legitimately return an invalid QVariant.
    auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    view->page()->runJavaScript(script, [result](const QVariant& v) {
        result->first = true;
        result->second = v;
    });
    // Polls every 10 ms for up to 10 s. qWait runs the event loop, and the callback can only be
    // delivered while the event loop runs.
    const QDeadlineTimer deadline(10000);
    while (!result->first && !deadline.hasExpired())
        QTest::qWait(10);
    // On timeout the warning names the script, and an invalid QVariant is returned, so the
    // comparison that follows fails instead of the test hanging.
    if (!result->first)
        qWarning("no answer from the page for: %s", qPrintable(script));
    return result->second;
}

// Returns the first web view found under the dialog, or null if there is none.
QWebEngineView* view_of(QWidget* dialog) {
    return dialog->findChild<QWebEngineView*>();
}

// Runs `act` (a Plot, a Zoom toggle) and waits until the page it gives has
// loaded.
bool plotted(QWidget* dialog, const std::function<void()>& act) {
    // The spy is made before `act` so that no loadFinished can be missed. If `act` already caused
    // one, the wait is skipped.
    QSignalSpy loaded(view_of(dialog), &QWebEngineView::loadFinished);
    act();
    // A load that has not finished within 20 s counts as a failed plot.
    if (loaded.isEmpty() && !loaded.wait(20000))
        return false;
    // Returns the ok argument of the first loadFinished, so a page that failed to load also gives
    // false.
    return loaded.first().first().toBool();
}

QString label_text(QWidget* dialog, const char* name) {
    return dialog->findChild<QLabel*>(name)->text();
}

// Reads one chart axis's tick labels from the page and joins them with '|', so a whole axis can be
// compared as one string such as `tenths`.
QString ticks(QWebEngineView* view, const char* axis) {
    return js(view, QString("lumboPlot.chart.scales.%1.ticks.map(function(t){return t.label;})"
                            ".join('|')")
                        .arg(axis))
        .toString();
}

// Reads a property such as min or max of the named chart scale. An invalid answer converts to 0.
double scale(QWebEngineView* view, const char* axis, const char* end) {
    return js(view, QString("lumboPlot.chart.scales.%1.%2").arg(axis, end)).toDouble();
}

// The ticks expected on an axis that runs from 0 to 1.
const QString tenths = "0.0|0.1|0.2|0.3|0.4|0.5|0.6|0.7|0.8|0.9|1.0";

// A dialog over the sheet, as the command builds it.
struct Plot {
    // Builds the dialog from the sheet's variables and columns and shows it, so the isVisible and
    // isHidden checks below see real widget states.
    explicit Plot(MainWindow& mw) {
        std::vector<std::string> variables;
        std::vector<std::string> columns;
        mw.get_variables(variables, false);
        mw.get_columns(columns);
        dialog.reset(new XYPlotDialog(variables, columns, &mw));
        dialog->show();
    }
    // Picks X and Y by their text. An empty case id selects index 0, which is the blank entry in
    // the case_id list; any other name is looked up with findText.
    void choose(const QString& x, const QString& y, const QString& case_id = QString()) {
        modal::set(dialog.get(), "x", x);
        modal::set(dialog.get(), "y", y);
        dialog->findChild<QComboBox*>("case_id")->setCurrentIndex(
            case_id.isEmpty() ? 0 : dialog->findChild<QComboBox*>("case_id")->findText(case_id));
    }
    // Presses Plot and waits for the view's page to finish loading. Returns false on timeout or a
    // failed load.
    bool plot() {
        return plotted(dialog.get(), [this] { modal::click(dialog.get(), "plot"); });
    }
    QWebEngineView* view() const { return view_of(dialog.get()); }
    // The dialog is parented to the main window. Each test declares its Plot after its MainWindow,
    // so the dialog is deleted first.
    std::unique_ptr<XYPlotDialog> dialog;
};

} // namespace

// Each `_data` slot supplies the rows for the slot of the same name without `_data`. The remaining
// slots drive the dialog and its web view through a real MainWindow.
class TestXYPlot : public QObject {
    Q_OBJECT

private slots:
    void escapes_for_a_script_string_data();
    void escapes_for_a_script_string();
    void point_list_data();
    void point_list();
    void fit_figures_data();
    void fit_figures();
    void sandbox_off_only_for_root();
    void command_opens_the_dialog();
    void in_range_plot_and_zoom();
    void out_of_range_plot();
    void empty_plot_and_zero_sums();
    void shared_name_refused();
    void large_page_still_shown();
    void plot_grows_with_its_dialog();
    void case_labels_beside_points();
    void saves_the_figure_data();
    void saves_the_figure();
    void save_failure_is_reported();
    void remembers_the_last_choice();
    void sends_figures_to_output();
};

void TestXYPlot::escapes_for_a_script_string_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "Ghana" << "Ghana";
    QTest::newRow("quotes") << "it's \"q\"" << "it\\'s \\\"q\\\"";
    QTest::newRow("backslash") << "a\\b\\" << "a\\\\b\\\\";
    QTest::newRow("line ends") << "a\nb\r\nc" << "a\\nb\\r\\nc";
    QTest::newRow("markup") << "</script><b>&amp;" << "\\x3C/script\\x3E\\x3Cb\\x3E\\x26amp;";
    QTest::newRow("script line separators")
        << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) << "a\\u2028b\\u2029";
    QTest::newRow("control characters") << QString("a") + QChar(0) + QChar(0x1b) << "a\\x00\\x1b";
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("Côte d’Ivoire")
                                    << QString::fromUtf8("Côte d’Ivoire");
}

void TestXYPlot::escapes_for_a_script_string() {
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    // Checks the escaping of each row's text against the expected string.
    QCOMPARE(js_string(text), escaped);
}

void TestXYPlot::point_list_data() {
    QTest::addColumn<std::vector<float>>("x");
    QTest::addColumn<std::vector<float>>("y");
    QTest::addColumn<bool>("negate_x");
    QTest::addColumn<bool>("negate_y");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("text");
    const float inf = std::numeric_limits<float>::infinity();
    // Case 1 lacks X and case 3 lacks Y, so only case 2 remains, and the text has no comma before
    // it.
    QTest::newRow("first case missing: no leading separator")
        << std::vector<float>{missing, 0.9f, 0.2f} << std::vector<float>{0.3f, 0.8f, missing}
        << false << false << QStringList() << "{x:0.9,y:0.8,row:2}";
    QTest::newRow("both plotted, six significant digits")
        << std::vector<float>{0.123456789f, 1e6f} << std::vector<float>{0.5f, 2.0f} << false
        << false << QStringList() << "{x:0.123457,y:0.5,row:1},{x:1e+06,y:2,row:2}";
    QTest::newRow("negated axes") << std::vector<float>{0.9f, 0.25f}
                                  << std::vector<float>{0.8f, 1.0f} << true << true
                                  << QStringList() << "{x:0.1,y:0.2,row:1},{x:0.75,y:0,row:2}";
    // A label goes into a quoted `c` field after the same escaping as js_string.
    QTest::newRow("labels escaped")
        << std::vector<float>{0.5f, 0.6f} << std::vector<float>{0.5f, 0.7f} << false << false
        << QStringList{"it's", "</script>"}
        << "{x:0.5,y:0.5,row:1,c:'it\\'s'},{x:0.6,y:0.7,row:2,c:'\\x3C/script\\x3E'}";
    // An infinite X drops case 1, and the row number of case 2 is kept.
    QTest::newRow("a value no axis can hold is left out")
        << std::vector<float>{inf, 0.5f} << std::vector<float>{0.5f, 0.5f} << false << false
        << QStringList() << "{x:0.5,y:0.5,row:2}";
}

// Builds the plot input from the row. has_labels is set only when the row has labels.
void TestXYPlot::point_list() {
    QFETCH(std::vector<float>, x);
    QFETCH(std::vector<float>, y);
    QFETCH(bool, negate_x);
    QFETCH(bool, negate_y);
    QFETCH(QStringList, labels);
    QFETCH(QString, text);
    XYPlotInput input;
    input.x = x;
    input.y = y;
    input.negate_x = negate_x;
    input.negate_y = negate_y;
    input.has_labels = !labels.isEmpty();
    for (const QString& label : labels)
        input.labels.push_back(label);
    QCOMPARE(plot_points(input).text, text);
}

// In the in-range row, the subset figure is the sum of minima over the sum of X, 1.1 / 1.8 =
// 0.611111. The superset figure is the sum of minima over the sum of Y, 1.1 / 1.5 = 0.733333.
void TestXYPlot::fit_figures_data() {
    QTest::addColumn<std::vector<float>>("x");
    QTest::addColumn<std::vector<float>>("y");
    QTest::addColumn<bool>("negate_x");
    QTest::addColumn<QString>("subset");
    QTest::addColumn<QString>("superset");
    // Points (0.9, 0.8), (0.2, 0.6), (0.7, 0.1): sum of minima 1.1, of X 1.8,
    // of Y 1.5; the missing case takes no part.
    const std::vector<float> x{missing, 0.9f, 0.2f, 0.7f};
    // The Y of case 1 is present but unused, because its X is missing.
    const std::vector<float> y{0.3f, 0.8f, 0.6f, 0.1f};
    QTest::newRow("in range") << x << y << false << "Consistency X <= Y: 0.611111"
                              << "Consistency X >= Y: 0.733333";
    // ~X: 0.1, 0.8, 0.3; minima 0.1 + 0.6 + 0.1 over 1.2 and over 1.5.
    QTest::newRow("X negated") << x << y << true << "Consistency X <= Y: 0.666667"
                               << "Consistency X >= Y: 0.533333";
    // An X of 1.5 lies outside 0 to 1, so both labels are empty strings, not even their text.
    QTest::newRow("X out of range: no figures")
        << std::vector<float>{missing, 0.9f, 1.5f, 0.7f} << y << false << "" << "";
    // With X all 0, every case takes part. The subset sum divides by 0 and gets only its text. The
    // minima are all 0, so the superset figure is 0 over the sum of Y, which is 0.
    QTest::newRow("sum of X is 0: text without a figure")
        << std::vector<float>{0, 0, 0, 0} << y << false << "Consistency X <= Y: "
        << "Consistency X >= Y: 0";
    // Neither case has both values, so both labels keep their text and get no figure.
    QTest::newRow("no point at all")
        << std::vector<float>{missing, missing} << std::vector<float>{0.5f, missing} << false
        << "Consistency X <= Y: " << "Consistency X >= Y: ";
}

void TestXYPlot::fit_figures() {
    QFETCH(std::vector<float>, x);
    QFETCH(std::vector<float>, y);
    QFETCH(bool, negate_x);
    QFETCH(QString, subset);
    QFETCH(QString, superset);
    XYPlotInput input;
    input.x = x;
    input.y = y;
    input.negate_x = negate_x;
    // The figures are computed from the same point list the page gets, so a case left out of the
    // plot is left out of the figures too.
    const XYFitLabels labels = fit_labels(input, plot_points(input));
    QCOMPARE(labels.subset, subset);
    QCOMPARE(labels.superset, superset);
}

// Three calls are made: one as a non-root user, then two as root. Only the first root call may
// switch the sandbox off, set the variable to "1", and write its one-line note.
void TestXYPlot::sandbox_off_only_for_root() {
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool was_set = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // An anonymous temporary stream collects whatever switch_off_sandbox_for_root writes, so its
    // note can be read back.
    std::FILE* note = std::tmpfile();
    QVERIFY(note);

    const bool off_for_user = switch_off_sandbox_for_root(false, note);
    const bool set_for_user = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    const bool off_for_root = switch_off_sandbox_for_root(true, note);
    const QByteArray value = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool off_again = switch_off_sandbox_for_root(true, note);

    // The note is read back from the start, up to 511 bytes. The buffer is zeroed, so the text
    // always ends.
    std::rewind(note);
    char buffer[512] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, note);
    std::fclose(note);
    // The environment is restored before any check, because a failing QVERIFY returns at once and
    // would leave the variable changed for later tests.
    if (was_set)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");

    QVERIFY(!off_for_user);
    QVERIFY(!set_for_user);
    QVERIFY(off_for_root);
    QCOMPARE(value, QByteArray("1"));
    // The second root call finds the variable already set, returns false and writes nothing more.
    QVERIFY(!off_again);
    // Said once, on one line.
    const QString said = QString::fromUtf8(buffer, static_cast<int>(n));
    QCOMPARE(said.count('\n'), 1);
    QVERIFY(said.contains("sandbox is switched off"));
}

void TestXYPlot::command_opens_the_dialog() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    QStringList seen;
    int points = -1;
    bool loaded = false;
    // The handler runs while the command's modal dialog is open. All reading, choosing and
    // plotting happens inside it, and the results are checked after the command returns.
    modal::answer([&](QWidget* dialog) {
        // Whatever happens, the dialog is closed so that the command returns.
        struct Close {
            // The dialog to reject when the guard goes out of scope, including when a check inside
            // the handler returns early.
            QWidget* d;
            ~Close() { modal::reject(d); }
        } close{dialog};
        seen << dialog->windowTitle();
        // Records each combo box's items and current choice. case_id starts with a blank entry,
        // then "name", then the variables.
        for (const char* box : {"x", "y", "case_id"}) {
            auto* combo = dialog->findChild<QComboBox*>(box);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            seen << QString(box) + ": " + items.join('|') + " at " + combo->currentText();
        }
        seen << QString("negate boxes shown: %1 %2")
                    .arg(dialog->findChild<QCheckBox*>("x_negate")->isVisible())
                    .arg(dialog->findChild<QCheckBox*>("y_negate")->isVisible());
        // Z runs up to 3.5, so as Y it hides the Y negate box. B is chosen afterwards so that the
        // plot is in range.
        modal::set(dialog, "y", "Z");
        seen << QString("Z as Y: negate shown %1")
                    .arg(dialog->findChild<QCheckBox*>("y_negate")->isVisible());
        modal::set(dialog, "y", "B");
        // Plotting has to happen here, while the modal dialog still exists.
        loaded = plotted(dialog, [dialog] { modal::click(dialog, "plot"); });
        points = js(view_of(dialog), "lumboPlot.chart.getDatasetMeta(0).data.length").toInt();
        seen << label_text(dialog, "consistencyx") << label_text(dialog, "consistencyy");
    });
    // Running the menu action goes through the same path a user takes. wait_done reports whether
    // the handler ran to completion.
    mw.findChild<QAction*>("actionXY_Plot")->trigger();
    QVERIFY(modal::wait_done());
    // Any dialog the handler did not expect is listed here, so the list must stay empty.
    QCOMPARE(modal::unexpected(), QStringList());
    QVERIFY(loaded);
    QCOMPARE(seen, (QStringList{"XY Plot", "x: A|N|B|Z|E at A", "y: A|N|B|Z|E at A",
                                "case_id: |name|A|N|B|Z|E at ", "negate boxes shown: 1 1",
                                "Z as Y: negate shown 0", "Consistency X <= Y: 0.611111",
                                "Consistency X >= Y: 0.733333"}));
    QCOMPARE(points, 3);
}

void TestXYPlot::in_range_plot_and_zoom() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    // A label typed into the sheet that tries to end the script and start one
    // of its own.
    const QString label = "It's \"q\" </script><script>window.injected=1</script> & \\ end\nx";
    // Sheet row 1 is case 2, the first case with both A and B, so this label belongs to the first
    // point drawn.
    mw.findChild<QTableWidget*>("tableWidget")->item(1, 0)->setText(label);
    Plot plot(mw);
    plot.choose("A", "B", "name");
    QVERIFY(plot.plot());
    QWebEngineView* view = plot.view();

    // One point per case with both values; the first case has no X.
    QCOMPARE(js(view, "lumboPlot.chart.getDatasetMeta(0).data.length").toInt(), 3);
    // Each point carries its 1-based case number and its values, straight from the sheet.
    QCOMPARE(js(view, "lumboPoints.map(function(p){return p.row+':'+p.x+','+p.y;}).join(' ')")
                 .toString(),
             QString("2:0.9,0.8 3:0.2,0.6 4:0.7,0.1"));
    // Both axes 0 to 1 in tenths, and the diagonal corner to corner.
    QCOMPARE(ticks(view, "x"), tenths);
    QCOMPARE(ticks(view, "y"), tenths);
    QCOMPARE(js(view, "lumboPlot.diagonal.join(',')").toString(), QString("0,1"));
    // The label arrives as text: the same characters, no markup, no script.
    QCOMPARE(js(view, "lumboPoints[0].c").toString(), label);
    // The tooltip reads "<case>) <label>: <x>,<y>", with the label's characters unchanged.
    QCOMPARE(js(view, "lumboPlot.tooltipText(0)").toString(), "2) " + label + ": 0.9,0.8");
    // The tooltip the chart itself shows over the first point.
    QCOMPARE(js(view, "var c=lumboPlot.chart;"
                      "c.tooltip.setActiveElements([{datasetIndex:0,index:0}],{x:0,y:0});"
                      "c.update();c.tooltip.body.map(function(b){return b.lines.join('');})"
                      ".join('|')")
                 .toString(),
             "2) " + label + ": 0.9,0.8");
    // Neither the injected global nor a second script element exists, so the label's
    // "</script><script>" stayed text.
    QCOMPARE(js(view, "typeof window.injected").toString(), QString("undefined"));
    QCOMPARE(js(view, "document.scripts.length").toInt(), 1);
    QCOMPARE(label_text(plot.dialog.get(), "consistencyx"), QString("Consistency X <= Y: 0.611111"));
    QCOMPARE(label_text(plot.dialog.get(), "consistencyy"), QString("Consistency X >= Y: 0.733333"));

    // Zoom replots at once: axes fitted to the data with two decimals, and
    // the diagonal is still the line X = Y within them.
    QVERIFY(plotted(plot.dialog.get(), [&] { modal::set(plot.dialog.get(), "zoom", true); }));
    QCOMPARE(js(view, "lumboPlot.chart.getDatasetMeta(0).data.length").toInt(), 3);
    // Every tick label has exactly two decimals, such as "0.15" or "-0.05".
    const QRegularExpression two_decimals("^-?\\d+\\.\\d\\d$");
    for (const char* axis : {"x", "y"})
        for (const QString& tick : ticks(view, axis).split('|'))
            QVERIFY2(two_decimals.match(tick).hasMatch(), qPrintable(tick));
    const double x_min = scale(view, "x", "min"), x_max = scale(view, "x", "max");
    const double y_min = scale(view, "y", "min"), y_max = scale(view, "y", "max");
    // The data run from 0.2 to 0.9 in X and from 0.1 to 0.8 in Y. The zoomed axes must cover them
    // and stay strictly inside 0 to 1.
    QVERIFY(x_min > 0 && x_min <= 0.2);
    QVERIFY(x_max >= 0.9 && x_max < 1);
    QVERIFY(y_min > 0 && y_min <= 0.1);
    QVERIFY(y_max >= 0.8 && y_max < 1);
    // The diagonal is cut to where the two ranges overlap: from the larger minimum to the smaller
    // maximum.
    QCOMPARE(js(view, "lumboPlot.diagonal[0]").toDouble(), std::max(x_min, y_min));
    QCOMPARE(js(view, "lumboPlot.diagonal[1]").toDouble(), std::min(x_max, y_max));

    // Zoom off again: back to the unit square.
    QVERIFY(plotted(plot.dialog.get(), [&] { modal::set(plot.dialog.get(), "zoom", false); }));
    QCOMPARE(ticks(view, "x"), tenths);
}

void TestXYPlot::out_of_range_plot() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    Plot plot(mw);
    // Z (up to 3.5) as X: no negate box, no diagonal, no figures, whole-number
    // steps fitted to the data; Y in range keeps the unit axis.
    plot.choose("Z", "B");
    // An out-of-range X hides its negate box, while the in-range Y keeps its own box.
    QVERIFY(plot.dialog->findChild<QCheckBox*>("x_negate")->isHidden());
    QVERIFY(!plot.dialog->findChild<QCheckBox*>("y_negate")->isHidden());
    QVERIFY(plot.plot());
    QWebEngineView* view = plot.view();
    // Four points are expected, one more than the three plotted with A as X.
    QCOMPARE(js(view, "lumboPlot.chart.getDatasetMeta(0).data.length").toInt(), 4);
    QCOMPARE(js(view, "lumboPlot.diagonal === null").toBool(), true);
    QCOMPARE(ticks(view, "y"), tenths);
    QVERIFY(scale(view, "x", "max") >= 3.5);
    // Every X tick ends in ".0": whole-number steps for the fitted axis.
    for (const QString& tick : ticks(view, "x").split('|'))
        QVERIFY2(tick.endsWith(".0"), qPrintable(tick));
    // Out of range, both labels are empty, as the fit_figures row shows.
    QCOMPARE(label_text(plot.dialog.get(), "consistencyx"), QString());
    QCOMPARE(label_text(plot.dialog.get(), "consistencyy"), QString());

    // The other way round: X in range gives the fitted Y axis its zero.
    plot.choose("B", "Z");
    QVERIFY(plot.plot());
    QCOMPARE(ticks(view, "x"), tenths);
    // A fitted Y axis starts at 0 when X is in range.
    QCOMPARE(scale(view, "y", "min"), 0.0);
    QVERIFY(scale(view, "y", "max") >= 3.5);
    QCOMPARE(js(view, "lumboPlot.diagonal === null").toBool(), true);
}

void TestXYPlot::empty_plot_and_zero_sums() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    Plot plot(mw);
    plot.choose("A", "B");
    QVERIFY(plot.plot());
    QCOMPARE(label_text(plot.dialog.get(), "consistencyx"), QString("Consistency X <= Y: 0.611111"));

    // N has a value only where A has none: nothing to plot, and the labels
    // keep no figure from the plot before.
    plot.choose("A", "N");
    QVERIFY(plot.plot());
    QWebEngineView* view = plot.view();
    // The page reports that it has no data, with zero points, rather than failing to load.
    QCOMPARE(js(view, "lumboPlot.noData").toBool(), true);
    QCOMPARE(js(view, "lumboPlot.points").toInt(), 0);
    // The labels are reset to text without a figure, so the 0.611111 from the previous plot is
    // gone.
    QCOMPARE(label_text(plot.dialog.get(), "consistencyx"), QString("Consistency X <= Y: "));
    QCOMPARE(label_text(plot.dialog.get(), "consistencyy"), QString("Consistency X >= Y: "));

    // X all 0: no subset figure; the superset figure is 0.
    plot.choose("E", "B");
    QVERIFY(plot.plot());
    QCOMPARE(js(view, "lumboPlot.chart.getDatasetMeta(0).data.length").toInt(), 4);
    QCOMPARE(label_text(plot.dialog.get(), "consistencyx"), QString("Consistency X <= Y: "));
    QCOMPARE(label_text(plot.dialog.get(), "consistencyy"), QString("Consistency X >= Y: 0"));
}

void TestXYPlot::shared_name_refused() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    Plot plot(mw);
    plot.choose("A", "B");
    // Column 5 is E, following name, A, N, B and Z. After the rename two columns are called "A",
    // and the choice of A is ambiguous.
    mw.set_column_name(5, "A"); // E renamed: two columns are now "A"
    QString text, title;
    // The message box is answered with Ok, and its text and title are captured for the checks
    // below.
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    // loadStarted is watched so that even the start of a plot after the refusal would be counted.
    QSignalSpy loaded(plot.view(), &QWebEngineView::loadStarted);
    modal::click(plot.dialog.get(), "plot");
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Invalid Variable"));
    QVERIFY(text.contains("\"A\""));
    // Gives a load that was wrongly started time to show itself before the count is checked.
    QTest::qWait(200);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(label_text(plot.dialog.get(), "consistencyx"), QString());
}

void TestXYPlot::large_page_still_shown() {
    // Past what a page handed over with setHtml may hold.
    XYPlotInput input;
    input.has_labels = true;
    // 40000 labelled cases; `i % 997 / 997` keeps every X in [0, 1).
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        input.x.push_back(static_cast<float>(i % 997) / 997);
        input.y.push_back(static_cast<float>(i % 991) / 991);
        input.labels.push_back(QString("case %1").arg(i));
    }
    const QString page = plot_page(input, plot_points(input));
    // This confirms the page really is over 2 MiB, so the file path in show_plot_page is exercised
    // and not setHtml.
    QVERIFY(page.toUtf8().size() > 2 * 1024 * 1024);
    QWebEngineView view;
    view.resize(500, 500);
    view.show();
    std::unique_ptr<QTemporaryFile> file;
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    // show_plot_page stores the temporary file it writes in `file`, which keeps the file alive
    // while the page uses it.
    show_plot_page(&view, page, file);
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.first().first().toBool());
    QVERIFY(file && QFile::exists(file->fileName()));
    // Every case reaches the chart, so nothing is cut from a page loaded from a file.
    QCOMPARE(js(&view, "lumboPlot.chart.getDatasetMeta(0).data.length").toInt(), n);
    QCOMPARE(js(&view, "lumboPoints[1].c").toString(), QString("case 1"));

    // A small page goes by setHtml again, and the file goes.
    const QString name = file->fileName();
    // The spy is cleared so the wait below waits for the second load only.
    loaded.clear();
    input.x.resize(3);
    input.y.resize(3);
    show_plot_page(&view, plot_page(input, plot_points(input)), file);
    QVERIFY(loaded.wait(30000));
    // For a small page the pointer is reset and the old file is deleted.
    QVERIFY(!file);
    QVERIFY(!QFile::exists(name));
    QCOMPARE(js(&view, "lumboPlot.points").toInt(), 3);
}

void TestXYPlot::plot_grows_with_its_dialog() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    Plot plot(mw);
    plot.choose("A", "B");
    QVERIFY(plot.plot());
    QWebEngineView* view = plot.view();
    QWidget* area = plot.dialog->findChild<QWidget*>("widget");
    // At the form's size the plot area is 500 square, and the chart is 40 narrower than that.
    QCOMPARE(area->size(), QSize(500, 500));
    QCOMPARE(js(view, "lumboPlot.chart.width").toInt(), 460);

    // Maximised on a large screen: the plot takes the height, square.
    plot.dialog->resize(1400, 900);
    // At 1400 by 900 the area stays at x 330, y 10. Its side of 889 follows the height, so the
    // plot stays square.
    QCOMPARE(area->geometry(), QRect(330, 10, 889, 889));
    QCOMPARE(view->size(), QSize(889, 889));
    // The page resizes its chart later than the widget, so QTRY polls until the width follows.
    QTRY_COMPARE(js(view, "lumboPlot.chart.width").toInt(), 889 - 40);
    QCOMPARE(js(view, "lumboPlot.chart.height").toInt(), 889 - 30);
    QCOMPARE(ticks(view, "x"), tenths);
    // A wide, low dialog: the height still bounds the square.
    plot.dialog->resize(1500, 600);
    // At 1500 by 600 the height still sets the side, 589, and the extra width is left empty.
    QCOMPARE(area->geometry(), QRect(330, 10, 589, 589));
    QTRY_COMPARE(js(view, "lumboPlot.chart.width").toInt(), 589 - 40);
    // And back to the form's size.
    plot.dialog->resize(831, 511);
    // At the form's size of 831 by 511 the side returns to 500 and the chart to 460.
    QCOMPARE(area->geometry(), QRect(330, 10, 500, 500));
    QTRY_COMPARE(js(view, "lumboPlot.chart.width").toInt(), 460);
}

void TestXYPlot::case_labels_beside_points() {
    MainWindow mw;
    open_data(mw, fixture("xylabels.csv"));
    Plot plot(mw);
    plot.choose("A", "B", "name");
    QVERIFY(plot.plot());
    QWebEngineView* view = plot.view();
    const QString drawn = "lumboPlot.labelBoxes.map(function(b){return b.text;}).join('|')";
    // With caseLabels off, nothing is drawn beside the points.
    QCOMPARE(js(view, drawn).toString(), QString());

    // Ghana lies on Kenya and Peru next to Mali: their labels would be
    // written over the first ones and are left out.
    QVERIFY(plotted(plot.dialog.get(), [&] { modal::set(plot.dialog.get(), "caseLabels", true); }));
    // Boxes are drawn in case order. A label that would overlap an earlier one is skipped.
    QCOMPARE(js(view, drawn).toString(), QString("Kenya|Mali|Chad"));
    // Each label starts just right of its point, on its height.
    QCOMPARE(js(view, "var m=lumboPlot.chart.getDatasetMeta(0).data;"
                      "lumboPlot.labelBoxes.every(function(b){var p=m[b.i];"
                      "return b.x>p.x&&b.x<p.x+10&&b.y===p.y;})")
                 .toBool(),
             true);
    // Larger: the crowded points part, and every label finds room.
    plot.dialog->resize(1500, 1000);
    // At 1500 by 1000 the side is 989. The points spread out, Peru finds room, and Ghana still
    // does not.
    QTRY_COMPARE(js(view, "lumboPlot.chart.width").toInt(), 989 - 40);
    QTRY_COMPARE(js(view, drawn).toString(), QString("Kenya|Mali|Peru|Chad"));

    // No case id column: nothing to write.
    plot.choose("A", "B");
    QVERIFY(plot.plot());
    QCOMPARE(js(view, drawn).toString(), QString());
}

void TestXYPlot::saves_the_figure_data() {
    // Filter 0 is PNG and filter 1 is SVG. A name without a suffix gets the chosen filter's
    // suffix.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("png") << "plot.png" << 0 << "plot.png";
    QTest::newRow("svg") << "plot.svg" << 1 << "plot.svg";
    QTest::newRow("png by its filter") << "figure" << 0 << "figure.png";
    QTest::newRow("svg by its filter") << "figure" << 1 << "figure.svg";
}

// Saves through the button and its file dialog, and reads the file back.
void TestXYPlot::saves_the_figure() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QTemporaryDir dir;
    MainWindow mw;
    open_data(mw, fixture("xylabels.csv"));
    Plot plot(mw);
    plot.choose("A", "B", "name");
    modal::set(plot.dialog.get(), "caseLabels", true);
    QVERIFY(plot.plot());
    // The handler checks that it got the Save Image file dialog. It then picks the filter before
    // the name, so a bare name gets that filter's suffix.
    modal::answer([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("Save Image"));
        d->selectNameFilter(d->nameFilters().at(filter));
        modal::choose_file(dir.filePath(name))(w);
    });
    modal::click(plot.dialog.get(), "saveImage");
    QVERIFY(modal::wait_done());
    QCOMPARE(modal::unexpected(), QStringList());
    const QString path = dir.filePath(written);
    QVERIFY2(QFile::exists(path), qPrintable(path));

    // The PNG must be at least 1200 px wide, larger than the 460 px chart on screen, and close to
    // square, within a tenth of its width.
    if (written.endsWith(".png")) {
        QImage image(path);
        QVERIFY(!image.isNull());
        QVERIFY2(image.width() >= 1200, qPrintable(QString::number(image.width())));
        // The page's square, the fit lines beneath the plot included.
        QVERIFY(std::abs(image.width() - image.height()) < image.width() / 10);
        int blue = 0, dark = 0;
        // Every second pixel in each direction is checked. It counts pixels near the blue being
        // tested for, and pixels darker than lightness 100, so a blank or light-only image fails.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() < 30 && std::abs(c.green() - 0x7a) < 30 && c.blue() > 0xa0)
                    ++blue;
                if (c.lightness() < 100)
                    ++dark;
            }
        QVERIFY2(blue > 100, qPrintable(QString::number(blue)));
        QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
        // The page shows the plot as before, at its own size.
        QCOMPARE(js(plot.view(), "lumboPlot.chart.width").toInt(), 460);
        QCOMPARE(js(plot.view(), "lumboPlot.chart.options.plugins.subtitle.display").toBool(),
                 false);
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Walks the SVG's start elements. It counts circles, collects lines that have a class, and
    // collects classed texts with their content.
    QXmlStreamReader svg(content);
    QStringList texts, classes;
    int circles = 0;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (svg.name() == QLatin1String("circle"))
            ++circles;
        const QString kind = svg.attributes().value("class").toString();
        if (svg.name() == QLatin1String("line") && !kind.isEmpty())
            classes << kind;
        if (svg.name() == QLatin1String("text") && !kind.isEmpty())
            texts << kind + ": " + svg.readElementText();
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString() + "\n" + content.left(2000)));
    // The file has five circles, one per case in xylabels.csv, and one classed line: the diagonal.
    QCOMPARE(circles, 5);
    QCOMPARE(classes, QStringList{"diagonal"});
    // The case labels match the 500 px plot, so Peru is left out, and the fit figures are written
    // as text in the file.
    QCOMPARE(texts, (QStringList{"x-title: A", "y-title: B", "case: Kenya", "case: Mali",
                                 "case: Chad", "fit: Consistency X <= Y: 0.781818",
                                 "fit: Consistency X >= Y: 0.736301"}));
}

void TestXYPlot::save_failure_is_reported() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    Plot plot(mw);
    plot.choose("A", "B");
    QVERIFY(plot.plot());
    // No plot in the view.
    QString error;
    QWebEngineView blank;
    // A view with no plot fails with a message and writes nothing.
    QVERIFY(!save_plot_image(&blank, QDir::temp().filePath("lumbo-none.png"), error));
    QCOMPARE(error, QString("There is no plot to save."));
    // A folder that is not there.
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the write fails. The error starts with the full
    // path, and no file is created.
    const QString path = dir.filePath("missing/plot.png");
    QVERIFY(!save_plot_image(plot.view(), path, error));
    QVERIFY2(error.startsWith("Unable to write file " + path), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestXYPlot::remembers_the_last_choice() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    // Captures the dialog's choices as text, with the check boxes as "0" or "1", so whole states
    // compare in one step.
    const auto state = [](QWidget* d) {
        return QStringList{d->findChild<QComboBox*>("x")->currentText(),
                           d->findChild<QComboBox*>("y")->currentText(),
                           d->findChild<QComboBox*>("case_id")->currentText(),
                           QString::number(d->findChild<QCheckBox*>("x_negate")->isChecked()),
                           QString::number(d->findChild<QCheckBox*>("y_negate")->isChecked()),
                           QString::number(d->findChild<QCheckBox*>("caseLabels")->isChecked())};
    };
    QStringList first, second, after_rename;
    modal::answer([&](QWidget* d) {
        first = state(d);
        modal::set(d, "x", "B");
        modal::set(d, "y", "Z");
        modal::set(d, "x_negate", true);
        d->findChild<QComboBox*>("case_id")->setCurrentText("name");
        // The dialog is rejected, yet the second opening shows these choices, so they are kept on
        // Cancel too.
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionXY_Plot")->trigger();
    QVERIFY(modal::wait_done());
    modal::answer([&](QWidget* d) {
        second = state(d);
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionXY_Plot")->trigger();
    QVERIFY(modal::wait_done());
    // A name the sheet no longer has is dropped; the rest comes back.
    mw.set_column_name(4, "Z2");
    modal::answer([&](QWidget* d) {
        after_rename = state(d);
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionXY_Plot")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(modal::unexpected(), QStringList());
    // The first opening shows the first item of each combo box and every box unchecked.
    QCOMPARE(first, (QStringList{"A", "A", "", "0", "0", "0"}));
    QCOMPARE(second, (QStringList{"B", "Z", "name", "1", "0", "0"}));
    QCOMPARE(after_rename, (QStringList{"B", "A", "name", "1", "0", "0"}));
}

void TestXYPlot::sends_figures_to_output() {
    MainWindow mw;
    open_data(mw, fixture("xyplot.csv"));
    auto* pane = mw.findChild<QPlainTextEdit*>("results");
    // Only the text added after this point is compared.
    const QString before = pane->toPlainText();
    Plot plot(mw);
    plot.choose("A", "B");
    modal::set(plot.dialog.get(), "x_negate", true);
    QVERIFY(plot.plot());
    // Sends one line with the negated X written as "~A" and both figures, the same as the
    // fit_figures row "X negated".
    modal::click(plot.dialog.get(), "sendFigures");
    // Out of range: the names alone.
    modal::set(plot.dialog.get(), "x_negate", false);
    plot.choose("Z", "B");
    QVERIFY(plot.plot());
    modal::click(plot.dialog.get(), "sendFigures");
    QCOMPARE_TEXT(pane->toPlainText().mid(before.size()),
                  "XY Plot: X = ~A, Y = B, Consistency X <= Y: 0.666667, "
                  "Consistency X >= Y: 0.533333\n"
                  "XY Plot: X = Z, Y = B\n");
}

LUMBO_TEST_MAIN(TestXYPlot)
#include "tst_xyplot.moc"
