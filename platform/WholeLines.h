#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A text wrapped into lines no wider than `width`, one line spacing of the font apart, keeping
// only the lines that fit whole in `height` (from the top of the first line). Lines break at word
// boundaries; a word wider than the line is broken where the line ends. When text is left over,
// the last line kept ends with "…" after its own words, cut to the width if need be; the first
// line is kept even if it does not fit. Line breaks in the text start new lines. The cost follows
// the lines shown, not the length of the text.
QStringList WholeLines(const QString &text, const QFont &font, double width, double height);

// The text on one line cut with "…" to fit `width`; the cost follows what fits, not the length of
// the text.
QString OneLine(const QString &text, const QFont &font, double width);

// The characters that the functions above and every Graphics have measured, laid out or drawn so
// far, counted so that tests and benchmarks can see how the work of a change grows with a text.
qint64 CharactersLaidOut();
void CountCharactersLaidOut(qsizetype count);
