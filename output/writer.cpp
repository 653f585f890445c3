#include "output/writer.h"

#include <QIODevice>

void DeviceSink::append(const QString& piece) {
    const QByteArray bytes = piece.toUtf8();
    if (good && device->write(bytes) != bytes.size())
        good = false;
}

Writer& Writer::emit_text(const QString& text) {
    if (capture)
        buffer += text;
    else if (sink)
        sink->append(text);
    return *this;
}

Writer& Writer::nl() { return emit_text(QStringLiteral("\n")); }

Writer& Writer::spaces(unsigned long n) {
    if (n == 0)
        return *this;
    return emit_text(QString(static_cast<int>(n), QLatin1Char(' ')));
}

Writer& Writer::write(char c) { return emit_text(QString(QLatin1Char(c))); }

Writer& Writer::write(double x) { return emit_text(QString::number(x, 'g', 6)); }

Writer& Writer::write(double x, unsigned int width) {
    QString text = QString::number(x, 'g', 6);
    if (static_cast<unsigned int>(text.size()) < width)
        text += QString(static_cast<int>(width) - text.size(), QLatin1Char(' '));
    return emit_text(text);
}

Writer& Writer::write(float x) { return write(static_cast<double>(x)); }

Writer& Writer::write(int n) { return emit_text(QString::number(n)); }

Writer& Writer::write(long n) { return emit_text(QString::number(n)); }

Writer& Writer::write(unsigned long n) { return emit_text(QString::number(n)); }

Writer& Writer::write(const QString& s) { return emit_text(s); }

Writer& Writer::write(const std::string& s) { return emit_text(QString::fromStdString(s)); }

Writer& Writer::write(const char* s) { return emit_text(QString::fromUtf8(s)); }

Writer& Writer::set_capture(bool on) {
    if (on)
        buffer.clear();
    capture = on;
    return *this;
}
