/*
 * Converts one column of a record set's current row between the QVariant the set hands out and the
 * type a caller asks for. The typed getters start from Value() and share the helpers below, so a
 * null or a missing record set reads as an empty string, 0 or false. The setters end in setValue,
 * which writes into the set's writable row.
 */
#include "platform/DatabaseField.h"

#include "platform/RecordSet.h"
#include "platform/Text.h"

namespace {

// The framework's conversions of a column's value.
QString variantString(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return Str(v.toDouble());
    if (v.typeId() == QMetaType::Bool)
        return BoolText(v.toBool());
    return v.toString();
}

double variantDouble(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::LongLong:
        return static_cast<double>(v.toLongLong());
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    default:
        // Any type without a case of its own, plain int included, is converted through its text.
        return Val(v.toString());
    }
}

bool textBoolean(const QString &value)
{
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return Val(text) != 0.0;
}

bool variantBoolean(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    // Text takes its own path so that the word "true" is recognised; other types count as true
    // when their number is not 0.
    if (v.typeId() == QMetaType::QString)
        return textBoolean(v.toString());
    return variantDouble(v) != 0.0;
}

} // namespace

bool DatabaseField::IsNull() const
{
    return !m_set || m_set->columnIsNull(m_column);
}

QVariant DatabaseField::Value() const
{
    return m_set ? m_set->columnValue(m_column) : QVariant();
}

QString DatabaseField::StringValue() const
{
    return variantString(Value());
}

QByteArray DatabaseField::Utf8Value() const
{
    QByteArray stored;
    // The stored bytes are taken as they are when the set can give them; otherwise the value goes
    // through the string conversion.
    if (m_set && m_set->columnText(m_column, stored))
        return stored;
    return StringValue().toUtf8();
}

double DatabaseField::DoubleValue() const
{
    return variantDouble(Value());
}

int DatabaseField::IntegerValue() const
{
    return ToInteger(DoubleValue());
}

bool DatabaseField::BooleanValue() const
{
    return variantBoolean(Value());
}

void DatabaseField::setValue(const QVariant &value)
{
    // Without a record set the assignment does nothing.
    if (m_set)
        m_set->writableRow()[m_column] = value;
}

void DatabaseField::setStringValue(const QString &value)
{
    setValue(value);
}
void DatabaseField::setDoubleValue(double value)
{
    setValue(value);
}
void DatabaseField::setIntegerValue(int value)
{
    // Widened so that the variant holds a LongLong, which variantDouble reads directly.
    setValue(static_cast<qint64>(value));
}
void DatabaseField::setBooleanValue(bool value)
{
    setValue(value);
}
