#include "analyses/xyplotdialog.h"

#include "analyses/xyplotpage.h"
#include "app/checks.h"
#include "app/mainwindow.h"
#include "ui_xyplotdialog.h"

#include <QDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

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
}

XYPlotDialog::~XYPlotDialog() {
    delete ui;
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
    view->resize(input.width, input.height);
    show_plot_page(view, plot_page(input, points), page_file);

    const XYFitLabels labels = fit_labels(input, points);
    ui->consistencyx->setText(labels.subset);
    ui->consistencyy->setText(labels.superset);
}
