#pragma once

// Laying the results pane's text out on the pages of a printer.

#include <QString>
#include <memory>

class QFont;
class QPrinter;
class QTextDocument;

// The smallest size, in points, to which the report font is scaled down so
// that the longest line fits the page; lines still wider wrap at its edge.
constexpr double smallest_print_point_size = 7.0;

// The document Print Results prints: the text in `font`, laid out for the
// printer's pages with margins of 2 cm. Report lines are columns of a
// type-writer face; a line wider than the page would be cut off at its
// edge, so the font is made smaller until the longest line fits (not below
// the smallest size above) and a line still too wide wraps at the edge.
std::unique_ptr<QTextDocument> results_print_document(const QString& text, const QFont& font,
                                                      QPrinter& printer);
