#include "analyses/xyplotdialog.h"

#include "analyses/xyplotpage.h"
#include "app/checks.h"
#include "app/mainwindow.h"
#include "app/settings.h"
#include "ui_xyplotdialog.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <memory>

namespace {

// The value of a script run in the page, waited for (the page answers
// through the event loop); invalid when the page gives no answer in time.
QVariant page_value(QWebEngineView* view, const QString& script) {
    QEventLoop loop;
    QVariant result;
    bool answered = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The callback may outlive this frame if the page answers late.
    auto alive = std::make_shared<bool>(true);
    view->page()->runJavaScript(script, [&, alive](const QVariant& v) {
        if (!*alive)
            return;
        result = v;
        answered = true;
        loop.quit();
    });
    if (!answered) {
        timer.start(20000);
        loop.exec();
    }
    *alive = false;
    return result;
}

} // namespace

bool save_plot_image(QWebEngineView* view, const QString& path, QString& error) {
    const bool svg = QFileInfo(path).suffix().compare("svg", Qt::CaseInsensitive) == 0;
    if (!page_value(view, "!!(window.lumboPlot && lumboPlot.chart)").toBool()) {
        error = "There is no plot to save.";
        return false;
    }
    QByteArray bytes;
    if (svg) {
        bytes = page_value(view, "lumboPlot.svg()").toString().toUtf8();
    } else {
        const QString url =
            page_value(view, QString("lumboPlot.png(%1)").arg(min_png_width)).toString();
        const QString head = "data:image/png;base64,";
        if (url.startsWith(head))
            bytes = QByteArray::fromBase64(url.mid(head.size()).toLatin1());
        if (QImage::fromData(bytes, "PNG").isNull())
            bytes.clear();
    }
    if (bytes.isEmpty()) {
        error = "The plot could not be drawn as an image.";
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = "Unable to write file " + path + ": " + file.errorString();
        return false;
    }
    return true;
}

void show_plot_page(QWebEngineView* view, const QString& page,
                    std::unique_ptr<QTemporaryFile>& file) {
    // The data URL holds the page in base64, a third longer than its bytes.
    constexpr int set_html_limit = 1500000;
    const QByteArray bytes = page.toUtf8();
    if (bytes.size() <= set_html_limit) {
        file.reset();
        view->setHtml(page, QUrl());
        return;
    }
    file.reset(new QTemporaryFile(QDir::tempPath() + "/lumbo-plot-XXXXXX.html"));
    const QByteArray head("<!DOCTYPE html><meta charset=\"utf-8\">");
    if (!file->open() || file->write(head) != head.size() ||
        file->write(bytes) != bytes.size() || !file->flush()) {
        // Nothing else can show it: the view reports the failed load.
        file.reset();
        view->setHtml(page, QUrl());
        return;
    }
    file->close();
    // The page needs nothing but itself.
    view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    view->load(QUrl::fromLocalFile(file->fileName()));
}

XYPlotDialog::XYPlotDialog(const std::vector<std::string>& variables,
                           const std::vector<std::string>& columns, MainWindow* mw,
                           QWidget* parent)
    : QDialog(parent), ui(new Ui::XYPlotDialog), main_window(mw), view(nullptr) {
    ui->setupUi(this);
    {
        // Filling the boxes would run the axis slots once per entry.
        const QSignalBlocker block_x(ui->x);
        const QSignalBlocker block_y(ui->y);
        for (const std::string& name : variables) {
            ui->x->addItem(QString::fromStdString(name));
            ui->y->addItem(QString::fromStdString(name));
        }
    }
    on_x_currentIndexChanged(ui->x->currentText());
    on_y_currentIndexChanged(ui->y->currentText());
    ui->case_id->addItem(QString());
    for (const std::string& name : columns)
        ui->case_id->addItem(QString::fromStdString(name));

    view = new QWebEngineView(ui->widget);
    view->show();
    restore_choice();
}

XYPlotDialog::~XYPlotDialog() {
    remember_choice();
    delete ui;
}

// The last axes, negations, case id column and labels of this session come
// back, as far as the sheet still has those columns.
void XYPlotDialog::restore_choice() {
    const XYPlotChoice& last = main_window->session_choices().xy_plot;
    if (!last.made)
        return;
    const int x = ui->x->findText(last.x);
    if (x >= 0)
        ui->x->setCurrentIndex(x);
    const int y = ui->y->findText(last.y);
    if (y >= 0)
        ui->y->setCurrentIndex(y);
    ui->x_negate->setChecked(x >= 0 && last.negate_x);
    ui->y_negate->setChecked(y >= 0 && last.negate_y);
    const int case_id = last.case_id.isEmpty() ? -1 : ui->case_id->findText(last.case_id);
    if (case_id > 0)
        ui->case_id->setCurrentIndex(case_id);
    const QSignalBlocker block(ui->caseLabels);
    ui->caseLabels->setChecked(last.case_labels);
}

void XYPlotDialog::remember_choice() {
    XYPlotChoice& last = main_window->session_choices().xy_plot;
    last.made = true;
    last.x = ui->x->currentText();
    last.y = ui->y->currentText();
    last.negate_x = ui->x_negate->isChecked();
    last.negate_y = ui->y_negate->isChecked();
    last.case_id = ui->case_id->currentIndex() > 0 ? ui->case_id->currentText() : QString();
    last.case_labels = ui->caseLabels->isChecked();
}

void XYPlotDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The form's plot area starts at (330, 10) and is as large as the dialog
    // leaves it, square; the page follows the view's size itself.
    const QRect area = ui->widget->geometry();
    const int side = std::max(200, std::min(width() - area.x() - 1, height() - area.y() - 1));
    ui->widget->setGeometry(area.x(), area.y(), side, side);
    if (view)
        view->resize(side, side);
}

void XYPlotDialog::on_caseLabels_stateChanged(int) {
    on_plot_clicked();
}

void XYPlotDialog::on_saveImage_clicked() {
    if (!plotted)
        on_plot_clicked();
    const QString png_filter = "PNG Image (*.png)";
    const QString svg_filter = "SVG Image (*.svg)";
    QString filter = png_filter;
    QString path = QFileDialog::getSaveFileName(this, "Save Image",
                                                app_settings().value("path").toString(),
                                                png_filter + ";;" + svg_filter, &filter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "png" && suffix != "svg")
        path += filter == svg_filter ? ".svg" : ".png";
    QString error;
    if (!save_plot_image(view, path, error))
        QMessageBox::critical(this, "Save Image", error, QMessageBox::Ok);
}

// One line with the plotted variables and the figures as the labels show
// them, so that the plot's numbers can be cited.
void XYPlotDialog::on_sendFigures_clicked() {
    if (!plotted)
        on_plot_clicked();
    if (!plotted)
        return;
    QString line = "XY Plot: X = " + plotted_x + ", Y = " + plotted_y;
    for (const QLabel* label : {ui->consistencyx, ui->consistencyy})
        if (!label->text().isEmpty())
            line += ", " + label->text();
    main_window->output(line + "\n");
}

// A negate box is offered only for a set-membership variable; a hidden box
// keeps its state and is still obeyed.
void XYPlotDialog::on_x_currentIndexChanged(const QString& text) {
    ui->x_negate->setVisible(in_range(main_window->get_column(text.toStdString())));
}

void XYPlotDialog::on_y_currentIndexChanged(const QString& text) {
    ui->y_negate->setVisible(in_range(main_window->get_column(text.toStdString())));
}

void XYPlotDialog::on_zoom_stateChanged(int) {
    on_plot_clicked();
}

void XYPlotDialog::on_plot_clicked() {
    // A name two columns share would silently plot the first of them.
    if (!check_names_unshared(this, *main_window, {ui->x->currentText(), ui->y->currentText()}))
        return;
    XYPlotInput input;
    const std::string x_name = ui->x->currentText().toStdString();
    input.x = main_window->get_column(x_name);
    input.y = main_window->get_column(ui->y->currentText().toStdString());
    input.x_name = ui->x->currentText();
    input.y_name = ui->y->currentText();
    input.negate_x = ui->x_negate->isChecked();
    input.negate_y = ui->y_negate->isChecked();
    input.zoom = ui->zoom->isChecked();
    input.show_labels = ui->caseLabels->isChecked();
    const int k = ui->case_id->currentIndex();
    if (k > 0) {
        // Each case is labelled from its own sheet row, also when a
        // selection leaves cases out.
        input.has_labels = true;
        for (int row : main_window->get_case_rows(x_name))
            input.labels.push_back(main_window->get_cell(row, k - 1));
    }
    input.width = ui->widget->width();
    input.height = ui->widget->height();

    const XYPlotPoints points = plot_points(input);
    const XYFitLabels labels = fit_labels(input, points);
    view->resize(input.width, input.height);
    show_plot_page(view, plot_page(input, points, labels), page_file);

    ui->consistencyx->setText(labels.subset);
    ui->consistencyy->setText(labels.superset);
    plotted = true;
    plotted_x = (input.negate_x ? "~" : "") + input.x_name;
    plotted_y = (input.negate_y ? "~" : "") + input.y_name;
}
