#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>

class RecordSet;

// One column of the current row of a record set. Reading converts as the framework does;
// assigning (between Edit and Update) changes the value that Update writes back.
class DatabaseField {
public:
    DatabaseField() = default;

    QString Name() const { return m_name; }
    bool IsNull() const;
    QString StringValue() const;
    // StringValue as UTF-8; a text read from the database comes as it is stored, with no copy,
    // valid until the record set moves on.
    QByteArray Utf8Value() const;
    double DoubleValue() const;
    int IntegerValue() const;
    bool BooleanValue() const;
    QVariant Value() const;

    void setStringValue(const QString &value);
    void setDoubleValue(double value);
    void setIntegerValue(int value);
    void setBooleanValue(bool value);
    void setValue(const QVariant &value);

private:
    friend class RecordSet;
    DatabaseField(QString name, RecordSet *set, int column) : m_name(std::move(name)), m_set(set), m_column(column) {}
    QString m_name;
    RecordSet *m_set = nullptr; // null: no such column or no current row
    int m_column = -1;
};
