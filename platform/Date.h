#pragma once

#include <QDate>
#include <QString>

// The framework's date: local wall-clock time counted in seconds since 1904-01-01 00:00,
// without time zone or daylight saving, so every local midnight is a whole multiple of 86400.
// TotalSeconds keeps whatever was set; the fields read a value beyond the years 1 to 9999 as
// the nearest end of that range.
class Date {
public:
    // The current date and time, from the program's clock.
    Date();
    static Date FromTotalSeconds(double seconds);
    static Date FromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    double TotalSeconds() const { return m_seconds; }
    void setTotalSeconds(double seconds) { m_seconds = seconds; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // 1 = Sunday ... 7 = Saturday.
    int DayOfWeek() const;
    int DayOfYear() const;

    // Setting a field keeps the others and normalises: month 13 is January of the next year,
    // day 0 the last day of the month before, and so on.
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);

    QString LongDate() const;
    QString ShortDate() const;
    QDate toQDate() const;

    bool operator==(const Date &other) const { return m_seconds == other.m_seconds; }

private:
    struct Fields {
        int year, month, day, hour, minute;
        double second;
    };
    explicit Date(double seconds) : m_seconds(seconds) {}
    Fields fields() const;
    void setFields(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, double second);

    double m_seconds;
};

// Reads a date written in the system locale's long (or short, or ISO) form into `date`, at
// midnight; false, and `date` unchanged, if the text is not a date.
bool ParseDate(const QString &text, Date &date);

// Days in the month (1..12) of the year, leap years counted.
int DaysInMonth(int year, int month);
