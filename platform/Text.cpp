/*
 * Converts between numbers and text, and measures, cuts, compares and searches strings. Positions
 * count from 1 and in code points: Left, Right and Mid turn the text into code points, cut there
 * and turn the piece back, so a character of two UTF-16 units is never split. InStr and ReplaceAll
 * ignore case, while SameText, CompareText and Split heed it. Arguments out of range are clamped
 * or give 0 or an empty string; nothing here reports an error.
 */
#include "platform/Text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Drops the fraction toward zero, so -2.7 gives -2. NaN and values beyond int are dealt with
// first, because casting them would be undefined.
int ToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(value));
}

// Reads the longest number at the start of the text and ignores the rest: " -3.5abc" gives -3.5,
// and text without a leading number gives 0. The scans need no length check, as the terminating
// zero byte stops each of them.
double Val(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    const char *s = latin.constData();
    int i = 0;
    while (s[i] == ' ' || s[i] == '\t')
        ++i;
    const int start = i;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    int digits = 0;
    while (s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (s[i] == '.') {
        ++i;
        while (s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point is not a number.
    if (digits == 0)
        return 0.0;
    if (s[i] == 'e' || s[i] == 'E') {
        // Looks ahead with j and moves i only if a digit follows, so "12e" and "12e+" both read as
        // 12.
        int j = i + 1;
        if (s[j] == '+' || s[j] == '-')
            ++j;
        if (s[j] >= '0' && s[j] <= '9') {
            while (s[j] >= '0' && s[j] <= '9')
                ++j;
            i = j;
        }
    }
    // strtod on a copy of just the number: locale-independent because we only let C-locale
    // characters through.
    const std::string number(s + start, static_cast<size_t>(i - start));
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromStdString(number), &ok);
    if (ok)
        return v;
    return std::strtod(number.c_str(), nullptr);
}

QString Str(int value)
{
    return QString::number(value);
}

QString Str(qint64 value)
{
    return QString::number(value);
}

QString Str(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Whole numbers print without point or exponent, 3.0 as "3"; the 1e18 limit keeps the cast
    // within qint64.
    if (value == std::trunc(value) && std::fabs(value) < 1e18)
        return QString::number(static_cast<qint64>(value));
    // The fewest digits that still read back as the same double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool IsTrueText(const QString &text)
{
    return text == BoolText(true);
}

// A "0" in the pattern is a digit that must show, a "#" after the point one that shows only if
// needed. Format(0.5, "#.0#") makes "0.50", drops the last zero down to the one required, then
// drops the whole part's 0, giving ".5".
QString Format(double value, const QString &pattern)
{
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? pattern : pattern.left(dot);
    const QString frac = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int minWhole = static_cast<int>(whole.count(QLatin1Char('0')));
    const int fracDigits = static_cast<int>(frac.count(QLatin1Char('0')) + frac.count(QLatin1Char('#')));
    const int minFrac = static_cast<int>(frac.count(QLatin1Char('0')));

    const double scale = std::pow(10.0, fracDigits);
    const double rounded = std::round(std::fabs(value) * scale) / scale; // half away from zero
    QString digits = QString::number(rounded, 'f', fracDigits);
    QString intPart = digits;
    QString fracPart;
    if (fracDigits > 0) {
        intPart = digits.section(QLatin1Char('.'), 0, 0);
        fracPart = digits.section(QLatin1Char('.'), 1, 1);
        while (fracPart.size() > minFrac && fracPart.endsWith(QLatin1Char('0')))
            fracPart.chop(1);
    }
    if (intPart == QLatin1String("0") && minWhole == 0)
        intPart.clear();
    while (intPart.size() < minWhole)
        intPart.prepend(QLatin1Char('0'));
    QString result = intPart;
    if (!fracPart.isEmpty())
        result += QLatin1Char('.') + fracPart;
    // A pattern such as "#" leaves nothing of a zero, so one digit is put back.
    if (result.isEmpty())
        result = QStringLiteral("0");
    // Judged after rounding, so -0.004 with "0.00" gives "0.00" without a minus.
    const bool negative = value < 0 && rounded != 0.0;
    return negative ? QLatin1Char('-') + result : result;
}

// Code-point helpers: QString is UTF-16, so a character outside the BMP is two units.
static QList<uint> codePoints(const QString &text)
{
    return text.toUcs4();
}

// Here `from` counts from 0. The count is cut to what is left, so callers may ask for more than
// there is.
static QString fromCodePoints(const QList<uint> &points, qsizetype from, qsizetype count)
{
    if (from < 0)
        from = 0;
    if (from >= points.size() || count <= 0)
        return QString();
    count = std::min(count, points.size() - from);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + from), count);
}

int Len(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair counts once; an unpaired surrogate counts as one character too.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString Left(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    return fromCodePoints(codePoints(text), 0, count);
}

QString Right(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    const QList<uint> points = codePoints(text);
    const qsizetype n = std::min<qsizetype>(count, points.size());
    return fromCodePoints(points, points.size() - n, n);
}

QString Mid(const QString &text, int start)
{
    // The huge count means "to the end"; fromCodePoints cuts it down.
    return Mid(text, start, std::numeric_limits<int>::max());
}

QString Mid(const QString &text, int start, int count)
{
    // A start below 1 moves to 1 without shortening the count: Mid("abc", 0, 2) gives "ab".
    if (start < 1)
        start = 1;
    return fromCodePoints(codePoints(text), start - 1, count);
}

QString Trim(const QString &text)
{
    return text.trimmed();
}

int Asc(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // Two units are enough to hold the first character whole, even a surrogate pair.
    return static_cast<int>(codePoints(text.left(2)).value(0));
}

QString Chr(int codePoint)
{
    if (codePoint < 0 || codePoint > 0x10FFFF)
        return QString();
    const char32_t c = static_cast<char32_t>(codePoint);
    return QString::fromUcs4(&c, 1);
}

bool SameText(const QString &a, const QString &b)
{
    return a == b;
}

// Returns -1, 0 or 1; where one text begins the other, the shorter comes first.
int CompareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        // UTF-16 units in code point order: surrogates (characters above U+FFFF) come after
        // every unit from U+E000 up.
        auto rank = [](char16_t u) { return u >= 0xE000 ? u - 0x800 : u >= 0xD800 ? u + 0x2000 : int(u); };
        // For example, U+E000 ranks 0xD800 and the surrogate 0xD800 ranks 0xF800, so the surrogate
        // sorts later.
        return rank(x) < rank(y) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int InStr(int start, const QString &text, const QString &find)
{
    if (start < 1)
        start = 1;
    const QList<uint> points = codePoints(text);
    const QList<uint> needle = codePoints(find);
    // An empty `find` is found at `start` itself if the text reaches that far, otherwise 0.
    if (needle.isEmpty())
        return start <= points.size() ? start : 0;
    const QString hay = text.toCaseFolded();
    // Compare case-folded code points one position at a time.
    const QList<uint> foldedHay = hay.size() == text.size() ? codePoints(hay) : points;
    const QList<uint> foldedNeedle = codePoints(find.toCaseFolded());
    // i counts from 0 and the result from 1; the bound keeps std::equal inside the text.
    for (qsizetype i = start - 1; i + foldedNeedle.size() <= foldedHay.size(); ++i) {
        if (std::equal(foldedNeedle.begin(), foldedNeedle.end(), foldedHay.begin() + i))
            return static_cast<int>(i + 1);
    }
    return 0;
}

int InStr(const QString &text, const QString &find)
{
    return InStr(1, text, find);
}

QString ReplaceAll(const QString &text, const QString &find, const QString &replacement)
{
    // An empty `find` would otherwise match between all the characters.
    if (find.isEmpty())
        return text;
    QString result = text;
    return result.replace(find, replacement, Qt::CaseInsensitive);
}

QStringList Split(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return QStringList{text};
    // Empty parts stay, so "a,,b" split at "," gives three.
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}
