#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A text wrapped at word boundaries into lines no wider than `width`, one line spacing of the
// font apart, keeping only the lines that fit whole in `height` (from the top of the first
// line). When text is left over, the last line kept ends with "…" after its own words, cut to
// the width if need be; the first line is kept even if it does not fit. Line breaks in the text
// start new lines.
QStringList WholeLines(const QString &text, const QFont &font, double width, double height);
