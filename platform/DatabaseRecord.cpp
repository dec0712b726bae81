/*
 * Collects a new row's values; the typed setters wrap theirs in a QVariant and hand it to set.
 */
#include "platform/DatabaseRecord.h"

// Names match regardless of case: setting "NAME" after "Name" replaces the value but keeps the
// first spelling and position.
void DatabaseRecord::set(const QString &name, QVariant value)
{
    for (auto &[column, v] : m_values) {
        if (column.compare(name, Qt::CaseInsensitive) == 0) {
            v = std::move(value);
            return;
        }
    }
    m_values.emplace_back(name, std::move(value));
}

void DatabaseRecord::Column(const QString &name, const QString &value)
{
    set(name, value);
}
void DatabaseRecord::IntegerColumn(const QString &name, int value)
{
    set(name, static_cast<qint64>(value));
}
void DatabaseRecord::DoubleColumn(const QString &name, double value)
{
    set(name, value);
}
void DatabaseRecord::BooleanColumn(const QString &name, bool value)
{
    set(name, value);
}
