#pragma once

#include <QString>
#include <QStringList>

// The framework's string and number functions. Lengths and positions count Unicode code
// points, positions start at 1, and no function fails on an out-of-range argument.

// The one Double-to-Integer rule: truncate toward zero, saturate at the 32-bit bounds,
// NaN gives 0.
int ToInteger(double value);

// The number at the start of the text (C locale; leading blanks, sign, fraction, exponent);
// 0 if the text does not start with a number.
double Val(const QString &text);

QString Str(int value);
QString Str(qint64 value);
// Every digit of a whole number ("3822595200", never "3.8226e+09"); shortest round trip otherwise.
QString Str(double value);
QString Str(bool value) = delete; // Booleans go through BoolText, the one text of True.

// The text of a Boolean, written for every Boolean preference and compared with on reading.
QString BoolText(bool value);
// True only for the exact text of True.
bool IsTrueText(const QString &text);

// Format with a pattern of "0" (a digit always), "#" (a digit if needed) and an optional
// fractional part; rounds half away from zero.
QString Format(double value, const QString &pattern);

int Len(const QString &text);
QString Left(const QString &text, int count);
QString Right(const QString &text, int count);
QString Mid(const QString &text, int start);
QString Mid(const QString &text, int start, int count);
QString Trim(const QString &text);
// Code point of the first character; 0 for the empty text.
int Asc(const QString &text);
QString Chr(int codePoint);
// The program's one rule for comparing texts, the database's: exact, character by character
// in code point order, so "Work" and "work" are two names.
bool SameText(const QString &a, const QString &b);
int CompareText(const QString &a, const QString &b);
// 1-based position of `find` in `text` from `start`, 0 if absent; case-insensitive like the framework's.
int InStr(int start, const QString &text, const QString &find);
int InStr(const QString &text, const QString &find);
QString ReplaceAll(const QString &text, const QString &find, const QString &replacement);
// Splits at every occurrence of the separator; the empty text gives one empty field.
QStringList Split(const QString &text, const QString &separator);
