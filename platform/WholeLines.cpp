#include "platform/WholeLines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace {

qint64 charactersLaidOut = 0;

// The first `count` characters of the text, not splitting a surrogate pair.
QString Head(const QString &text, qsizetype count)
{
    if (count < text.size() && count > 0 && text.at(count - 1).isHighSurrogate())
        ++count;
    return text.left(count);
}

} // namespace

qint64 CharactersLaidOut()
{
    return charactersLaidOut;
}

void CountCharactersLaidOut(qsizetype count)
{
    charactersLaidOut += count;
}

QStringList WholeLines(const QString &text, const QFont &font, double width, double height)
{
    const QFontMetricsF metrics(font);
    int fit = 1;
    while (fit * metrics.lineSpacing() + metrics.ascent() + metrics.descent() <= height)
        ++fit;

    // Only the start of the text is laid out, grown until it runs past the lines that fit: a
    // long text costs what it shows, and a word that has to be broken (where every line scans
    // the rest of the word) costs its shown part only.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype take = 128 * (fit + 1);
    for (;;) {
        QString laid = Head(text, take);
        const bool whole = laid.size() == text.size();
        laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
        CountCharactersLaidOut(laid.size());
        QTextLayout layout(laid, font);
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
        if (!leftOver && !whole) {
            // The start laid out fits: more of the text may still fit.
            take *= 4;
            continue;
        }
        if (leftOver) {
            // The last line shown keeps its words, as far as the width allows, and says that more
            // follows.
            lines.last() = metrics.elidedText(lines.last().trimmed() + QChar(0x2026), Qt::ElideRight, width);
        }
        return lines;
    }
}

QString OneLine(const QString &text, const QFont &font, double width)
{
    // Cut with "…" as Qt does, from a start of the text that is already too wide when the text
    // is: what lies beyond it could not show anyway.
    const QFontMetricsF metrics(font);
    qsizetype take = 256;
    for (;; take *= 4) {
        const QString head = Head(text, take);
        CountCharactersLaidOut(head.size());
        if (head.size() == text.size() || metrics.horizontalAdvance(head) > width)
            return metrics.elidedText(head, Qt::ElideRight, width);
    }
}
