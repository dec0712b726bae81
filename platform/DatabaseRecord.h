/*
 * Holds name and value pairs that the typed setters fill and values() hands out.
 */
#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// A new row by column name, for InsertRecord.
class DatabaseRecord {
public:
    void Column(const QString &name, const QString &value);
    void IntegerColumn(const QString &name, int value);
    void DoubleColumn(const QString &name, double value);
    void BooleanColumn(const QString &name, bool value);

    const std::vector<std::pair<QString, QVariant>> &values() const { return m_values; }

private:
    void set(const QString &name, QVariant value);
    // In order of first assignment, with no two names that differ only in case.
    std::vector<std::pair<QString, QVariant>> m_values;
};
