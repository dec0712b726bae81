#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Date;
class ListboxRows;
class RecordSet;

// The main list's rows: which events a refresh reads, and the row each event makes.

// Today's midnight, the day the list measures every distance from.
Date StartOfToday();

// What a refresh asks the database for.
struct EventQuery {
    QString sql;
    QVariantList params;
    bool operator==(const EventQuery &) const = default;
};

// The events of one category (none: every category) whose description or notes hold the search
// text. Typed values are bound, and "%" or "_" in the search stay wildcards.
EventQuery EventListQuery(const std::optional<QString> &category, const QString &search);

// The list's columns: the description, the distance and the long date (both made as a row is
// drawn or read), the category, the date as seconds and the event's ID.
enum EventColumn {
    DescriptionColumn = 0,
    DistanceColumn = 1,
    LongDateColumn = 2,
    CategoryColumn = 3,
    DateColumn = 4,
    IDColumn = 5,
    EventColumnCount = 6
};

// Adds a row for each event of the record set that the period keeps (0 every event, 1 from
// today on, 2 before today), closes the record set and puts the rows in date order. A read that
// breaks off part of the way (a damaged file) leaves the database's error set; the rows read stay.
void AddEventRows(RecordSet &rs, int period, double todaySecs, ListboxRows &rows);
