/*
 * Checks a date class that counts seconds from 1 January 1904, the reading of its long text form,
 * and the difference between two dates in years, months and days. Several tests take their cases
 * from tables, and the conversions are run in both directions, so that a slip in either one shows.
 * The clock's fixed time and the default locale are global state, which some tests change and
 * cleanup puts back.
 */
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/Date.h"
#include "platform/DateDifference.h"

#include <QLocale>
#include <QtTest>

#include <array>
#include <cmath>
#include <limits>

class tst_Date : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this after every test function and data row, also after a failure, so a fixed time
    // or a locale cannot leak into the next one.
    void cleanup()
    {
        Clock::setFixedNow(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }

    void totalSeconds_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("seconds");
        QTest::newRow("epoch") << 1904 << 1 << 1 << 0.0;
        QTest::newRow("second day") << 1904 << 1 << 2 << 86400.0;
        // Dates before 1904 are negative: one day earlier is -86400.
        QTest::newRow("before the epoch") << 1903 << 12 << 31 << -86400.0;
        QTest::newRow("2001-01-01") << 2001 << 1 << 1 << 3061152000.0;
        // 120 years with 30 leap days make 43830 days up to 1 January 2024, and 59 more lead to 29
        // February: 43889 * 86400 = 3792009600.
        QTest::newRow("leap day") << 2024 << 2 << 29 << 3792009600.0;
    }
    void totalSeconds()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(double, seconds);
        const Date d = Date::FromFields(year, month, day);
        QCOMPARE(d.TotalSeconds(), seconds);
        const Date back = Date::FromTotalSeconds(seconds);
        QCOMPARE(back.Year(), year);
        QCOMPARE(back.Month(), month);
        QCOMPARE(back.Day(), day);
        QCOMPARE(back.Hour(), 0);
    }

    void everyMidnightIsWholeDays()
    {
        // Whatever the zone and its daylight saving, local midnights are whole multiples of a day.
        for (Date d = Date::FromFields(1904, 1, 1); d.Year() < 2040; d.setDay(d.Day() + 1)) {
            // The loop moves on by setting day + 1 and relies on overflow running into the next
            // month: 32 January becomes 1 February. A bad day stops the test and is named.
            if (std::fmod(d.TotalSeconds(), 86400.0) != 0.0)
                QFAIL(qPrintable(d.toQDate().toString(Qt::ISODate)));
        }
    }

    void fieldsNormalise()
    {
        Date d = Date::FromFields(2023, 12, 31, 23, 59, 59);
        // Second 60 after 23:59 carries through minute, hour, day, month and year to midnight of 1
        // January 2024.
        d.setSecond(60);
        QCOMPARE(d.toQDate(), QDate(2024, 1, 1));
        QCOMPARE(d.Hour(), 0);
        // Month 13 of 2024 is January 2025.
        d.setMonth(13);
        QCOMPARE(d.toQDate(), QDate(2025, 1, 1));
        // Day 0 is the day before the 1st, so the last one of the previous month.
        d.setDay(0);
        QCOMPARE(d.toQDate(), QDate(2024, 12, 31));
        d.setMonth(2); // 31 February runs on into March
        // February 2024 has 29 days, so the 31st overshoots by 2.
        QCOMPARE(d.toQDate(), QDate(2024, 3, 2));
        // Days of the week count from Sunday as 1, so Friday is 6.
        QCOMPARE(Date::FromFields(1904, 1, 1).DayOfWeek(), 6);   // a Friday
        QCOMPARE(Date::FromFields(2026, 12, 13).DayOfWeek(), 1); // a Sunday
    }

    void nowComesFromTheClock()
    {
        Clock::setFixedNow(QDateTime(QDate(2025, 3, 31), QTime(10, 0, 0)));
        // A date made without arguments takes its time from the clock, so the clock has to be
        // fixed before this line.
        const Date now;
        QCOMPARE(now.toQDate(), QDate(2025, 3, 31));
        QCOMPARE(now.Hour(), 10);
    }

    // Every day of the range in one locale; in the others the days where a slip shows: the first
    // and last of each month in leap and common years, the ends of the range, and days that
    // could pass for months.
    void longDateRoundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("everyDay");
        QTest::newRow("en_US, every day") << QStringLiteral("en_US") << true;
        for (const char *name : {"en_GB", "de_DE", "fr_FR", "ja_JP", "ru_RU", "C"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void longDateRoundTrip()
    {
        QFETCH(QString, locale);
        QFETCH(bool, everyDay);
        // LongDate and ParseDate are not told a locale, so it is set through the default.
        QLocale::setDefault(QLocale(locale));
        std::vector<Date> days;
        if (everyDay) {
            for (Date d = Date::FromFields(1904, 1, 1); d.Year() < 2040; d.setDay(d.Day() + 1))
                days.push_back(d);
        } else {
            for (int year : {1904, 1969, 1970, 1999, 2000, 2023, 2024, 2039}) {
                for (int month = 1; month <= 12; ++month) {
                    days.push_back(Date::FromFields(year, month, 1));
                    days.push_back(Date::FromFields(year, month, QDate(year, month, 1).daysInMonth()));
                }
            }
            for (auto [y, m, d] : {std::array{2001, 2, 3}, {2012, 11, 10}, {2025, 12, 11}, {1930, 7, 9}})
                days.push_back(Date::FromFields(y, m, d));
        }
        for (const Date &d : days) {
            // Starts one second before the epoch, a value that no tested day has, so a parse that
            // reports success without setting the date is caught as well.
            Date parsed = Date::FromTotalSeconds(-1);
            const QString text = d.LongDate();
            if (!ParseDate(text, parsed) || parsed.TotalSeconds() != d.TotalSeconds())
                QFAIL(qPrintable(QStringLiteral("%1 did not read back").arg(text)));
        }
    }

    void parseRejectsNonDates()
    {
        Date d = Date::FromFields(2000, 1, 1);
        QVERIFY(!ParseDate(QStringLiteral("not a date"), d));
        QVERIFY(!ParseDate(QString(), d));
        // A failed parse leaves the date as it was.
        QCOMPARE(d.toQDate(), QDate(2000, 1, 1));
        QVERIFY(ParseDate(QStringLiteral("2024-02-29"), d));
        QCOMPARE(d.toQDate(), QDate(2024, 2, 29));
    }

    void difference_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("days");
        QTest::newRow("same day") << QDate(2025, 3, 31) << QDate(2025, 3, 31) << 0 << 0 << 0;
        QTest::newRow("one year") << QDate(2025, 3, 31) << QDate(2026, 3, 31) << 1 << 0 << 0;
        QTest::newRow("one year back") << QDate(2025, 3, 31) << QDate(2024, 3, 31) << 1 << 0 << 0;
        // The 28th does not reach day 31, so no full month is counted and the 28 days stay days.
        QTest::newRow("month end to shorter month") << QDate(2025, 1, 31) << QDate(2025, 2, 28) << 0 << 0 << 28;
        // One month from 31 January is cut to 28 February, and one day is left.
        QTest::newRow("past month end") << QDate(2025, 1, 31) << QDate(2025, 3, 1) << 0 << 1 << 1;
        QTest::newRow("leap day to next year") << QDate(2024, 2, 29) << QDate(2025, 3, 1) << 1 << 0 << 1;
        // Two years lead to 31 March 2027, two months to 31 May, and two days to 2 June. The
        // reversed row gives the same figures, since the result has no sign.
        QTest::newRow("mixed") << QDate(2025, 3, 31) << QDate(2027, 6, 2) << 2 << 2 << 2;
        QTest::newRow("mixed, reversed") << QDate(2027, 6, 2) << QDate(2025, 3, 31) << 2 << 2 << 2;
    }
    void difference()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const DateDifference diff = DifferenceMBS(Date::FromFields(start.year(), start.month(), start.day()),
                                                  Date::FromFields(end.year(), end.month(), end.day()));
        QTEST(diff.Year, "years");
        QTEST(diff.Month, "months");
        QTEST(diff.Day, "days");
    }

    void valuesBeyondTheRangeReadAsItsEnds_data()
    {
        // What a damaged or hand-edited file may hold.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QDate>("reads");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("1e300") << 1e300 << QDate(9999, 12, 31);
        QTest::newRow("-1e300") << -1e300 << QDate(1, 1, 1);
        QTest::newRow("infinity") << inf << QDate(9999, 12, 31);
        QTest::newRow("-infinity") << -inf << QDate(1, 1, 1);
        // Not a number has no nearer end of the range, so it reads as the epoch.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QDate(1904, 1, 1);
        QTest::newRow("last day of the range")
            << Date::FromFields(9999, 12, 31, 23).TotalSeconds() << QDate(9999, 12, 31);
    }
    void valuesBeyondTheRangeReadAsItsEnds()
    {
        QFETCH(double, seconds);
        QFETCH(QDate, reads);
        const Date d = Date::FromTotalSeconds(seconds);
        QCOMPARE(d.toQDate(), reads);
        // Qt counts Monday as 1 and Sunday as 7. The remainder and the 1 added turn that into
        // Sunday as 1: Friday, 5 in Qt, gives 6.
        QCOMPARE(d.DayOfWeek(), reads.dayOfWeek() % 7 + 1);
        QVERIFY(!d.LongDate().isEmpty());
        // The value itself is kept as it was given.
        QVERIFY(d.TotalSeconds() == seconds || std::isnan(seconds));
        // The difference must stay within sensible bounds even for the clamped ends, where it
        // spans thousands of years.
        const DateDifference diff = DifferenceMBS(Date::FromFields(2026, 6, 15), d);
        QVERIFY(diff.Year >= 0 && diff.Year < 10000 && diff.Month >= 0 && diff.Day >= 0);
    }
};

VEMMIT_TEST(tst_Date)
#include "tst_Date.moc"
