#include "eventlist/EventRows.h"

#include "app/Pictures.h"
#include "platform/Database.h"
#include "platform/Date.h"
#include "platform/ListboxRows.h"

Date StartOfToday()
{
    Date today;
    today.setHour(0);
    today.setMinute(0);
    today.setSecond(0);
    return today;
}

EventQuery EventListQuery(const std::optional<QString> &category, const QString &search)
{
    EventQuery query{QStringLiteral("SELECT * FROM Dates"), {}};
    QString condition;
    if (category) {
        condition = QStringLiteral("List = ?");
        query.params << *category;
    }
    if (!search.isEmpty()) {
        const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
        const QString searchCondition = QStringLiteral("(Description LIKE ? OR Notes LIKE ?)");
        query.params << pattern << pattern;
        condition = condition.isEmpty() ? searchCondition : condition + QStringLiteral(" AND ") + searchCondition;
    }
    if (!condition.isEmpty())
        query.sql += QStringLiteral(" WHERE ") + condition;
    return query;
}

void AddEventRows(RecordSet &rs, int period, double todaySecs, ListboxRows &rows)
{
    if (rows.columns() < EventColumnCount)
        rows.setColumns(EventColumnCount);
    // Each picture is asked for once a fill: a missing file is a disk lookup at every call.
    Picture *const future = clock18();
    Picture *const todayOrPast = check32();
    // The date and the ID are kept as numbers and read as their texts; the texts go from the
    // database to the list as UTF-8.
    for (; !rs.Eof(); rs.MoveNext()) {
        const double secs = rs.Field(QStringLiteral("TotalSecs")).DoubleValue();
        if (period == 1 && secs < todaySecs)
            continue;
        if (period == 2 && !(secs < todaySecs))
            continue;

        rows.appendRowUtf8(rs.Field(QStringLiteral("Description")).Utf8Value());
        const int last = rows.rows() - 1;
        rows.setCellUtf8(last, CategoryColumn, rs.Field(QStringLiteral("List")).Utf8Value());
        rows.setCellNumber(last, DateColumn, secs);
        rows.setCellNumber(last, IDColumn, rs.Field(QStringLiteral("ID")).DoubleValue());
        rows.setPicture(last, secs > todaySecs ? future : todayOrPast);
    }
    rs.Close();
    // Date order: a stable sort on the date as a number.
    rows.sortOn(DateColumn, true, true);
}
