/*
 * Pins down the text and number functions of platform/Text.h, with data rows where one function
 * meets many inputs and plain assertions elsewhere. Positions count from 1 and in whole code
 * points, not UTF-16 units. Bad input is expected to give a neutral result, such as 0, an empty
 * string or a clamped value, not an error. Val and Str are also run back to back, so a number must
 * survive the trip through text.
 */
#include "TestSupport.h"

#include "platform/Text.h"

#include <QtTest>

#include <limits>

class tst_Text : public QObject {
    Q_OBJECT
private slots:
    void toInteger_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("truncates up") << 2.9 << 2;
        QTest::newRow("truncates toward zero") << -2.9 << -2;
        // 1e12 lies far beyond the int maximum of 2147483647, and a plain C++ cast of such a value
        // is undefined, so the expected result is the nearest limit.
        QTest::newRow("saturates high") << 1e12 << std::numeric_limits<int>::max();
        QTest::newRow("saturates low") << -1e12 << std::numeric_limits<int>::min();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void toInteger()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(ToInteger(value), expected);
    }

    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("word") << "Blow" << 0.0;
        QTest::newRow("negative") << "-1" << -1.0;
        // Parsing stops at the first character that cannot continue the number, so 12abc gives 12
        // and, further down, 3,5 gives 3.
        QTest::newRow("leading number") << "12abc" << 12.0;
        QTest::newRow("leading blank") << "  7" << 7.0;
        QTest::newRow("fraction, C locale") << "3.5" << 3.5;
        QTest::newRow("comma is not a decimal point") << "3,5" << 3.0;
        QTest::newRow("exponent") << "3.8e9" << 3.8e9;
        QTest::newRow("big whole number") << "3822595200" << 3822595200.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Val(text), expected);
    }

    void strDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Too big for a 32-bit signed int, and QString::number with its default six digits would
        // give 3.8226e+09, so whole values must come out with all their digits.
        QTest::newRow("ten-digit seconds") << 3822595200.0 << "3822595200";
        QTest::newRow("negative seconds") << -86400.0 << "-86400";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("fraction") << 2.5 << "2.5";
    }
    void strDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Str(value), expected);
        QCOMPARE(Val(Str(value)), value);
    }

    void boolText()
    {
        QCOMPARE(BoolText(true), QStringLiteral("True"));
        QCOMPARE(BoolText(false), QStringLiteral("False"));
        QVERIFY(IsTrueText(BoolText(true)));
        QVERIFY(!IsTrueText(QStringLiteral("true")));
        QVERIFY(!IsTrueText(QString()));
    }

    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 rounds") << 3.6 << "0"
                                  << "4";
        // Rounding half to even would give 2 here; the expected 3 tells the two rules apart.
        QTest::newRow("0 half away from zero") << 2.5 << "0"
                                               << "3";
        QTest::newRow("00 pads") << 7.0 << "00"
                                 << "07";
        QTest::newRow("00 keeps wide") << 123.0 << "00"
                                       << "123";
        // The pattern sets the count of digits, and the minus sign comes on top of it: -5 gives
        // -05, not -5.
        QTest::newRow("negative") << -5.0 << "00"
                                  << "-05";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(value, pattern), expected);
    }

    void codePoints()
    {
        const QString text = QStringLiteral("a\U0001F600b"); // an emoji is two UTF-16 units
        QCOMPARE(Len(text), 3);
        QCOMPARE(Left(text, 2), QStringLiteral("a\U0001F600"));
        QCOMPARE(Mid(text, 2, 1), QStringLiteral("\U0001F600"));
        QCOMPARE(Mid(text, 3), QStringLiteral("b"));
        QCOMPARE(Right(text, 1), QStringLiteral("b"));
        QCOMPARE(Asc(Mid(text, 2, 1)), 0x1F600);
        QCOMPARE(Chr(0x1F600), QStringLiteral("\U0001F600"));
    }

    void outOfRangeNeverFails()
    {
        QCOMPARE(Left(QStringLiteral("abc"), 0), QString());
        QCOMPARE(Left(QStringLiteral("abc"), -4), QString());
        QCOMPARE(Left(QStringLiteral("abc"), 99), QStringLiteral("abc"));
        QCOMPARE(Mid(QStringLiteral("abc"), 4), QString());
        // A start of 0 acts like 1 and takes nothing off the length: two characters come back, not
        // one.
        QCOMPARE(Mid(QStringLiteral("abc"), 0, 2), QStringLiteral("ab"));
        QCOMPARE(Mid(QStringLiteral("abc"), 2, -1), QString());
        QCOMPARE(Right(QStringLiteral("abc"), 0), QString());
        QCOMPARE(Asc(QString()), 0);
        QCOMPARE(Chr(-1), QString());
        QCOMPARE(InStr(9, QStringLiteral("abc"), QStringLiteral("c")), 0);
    }

    void splitAndReplace()
    {
        QCOMPARE(Split(QStringLiteral("Sound=Blow=Glass"), QStringLiteral("=")),
                 (QStringList{"Sound", "Blow", "Glass"}));
        QCOMPARE(Split(QString(), QStringLiteral("=")).size(), 1);
        QCOMPARE(ReplaceAll(QStringLiteral("a.exe.Debug"), QStringLiteral(".exe"), QString()),
                 QStringLiteral("a.Debug"));
        // The match ignores case and the result counts from 1: ll starts at the third letter of
        // Hello. A result of 0 means not found.
        QCOMPARE(InStr(QStringLiteral("Hello"), QStringLiteral("LL")), 3);
    }
};

VEMMIT_TEST(tst_Text)
#include "tst_Text.moc"
