#include "platform/WholeLines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

QStringList WholeLines(const QString &text, const QFont &font, double width, double height)
{
    const QFontMetricsF metrics(font);
    int fit = 1;
    while (fit * metrics.lineSpacing() + metrics.ascent() + metrics.descent() <= height)
        ++fit;

    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    bool leftOver = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == fit) {
            leftOver = true;
            break;
        }
        QString shown = laid.mid(line.textStart(), line.textLength());
        if (shown.endsWith(QChar::LineSeparator))
            shown.chop(1);
        lines << shown;
    }
    layout.endLayout();
    if (leftOver) {
        // The last line shown keeps its words, as far as the width allows, and says that more follows.
        lines.last() = metrics.elidedText(lines.last().trimmed() + QChar(0x2026), Qt::ElideRight, width);
    }
    return lines;
}
