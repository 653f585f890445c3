#include "output/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>

std::unique_ptr<QTextDocument> results_print_document(const QString& text, const QFont& font,
                                                      QPrinter& printer) {
    auto document = std::make_unique<QTextDocument>();
    // Laid out on the printer itself, so that widths are measured in its
    // own units and printing uses this layout unchanged.
    document->documentLayout()->setPaintDevice(&printer);
    const qreal margin = 2 / 2.54 * printer.logicalDpiY();
    const qreal width = printer.width() - 2 * margin;

    QFont print_font = font;
    qreal longest = 0;
    const QFontMetricsF metrics(font, &printer);
    for (const QString& line : text.split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    // A little room for the cursor width the layout keeps at a line's end.
    const qreal room = width - 2;
    if (longest > room && font.pointSizeF() > 0)
        print_font.setPointSizeF(
            std::max(smallest_print_point_size, font.pointSizeF() * room / longest));
    document->setDefaultFont(print_font);

    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    document->setDefaultTextOption(option);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(margin);
    document->rootFrame()->setFrameFormat(frame);
    document->setPageSize(QSizeF(printer.width(), printer.height()));
    document->setPlainText(text);
    return document;
}
