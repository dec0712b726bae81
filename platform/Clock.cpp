/*
 * Gives the system's local time unless a fixed time, held in one function-local static, is set.
 */
#include "platform/Clock.h"

namespace {
std::optional<QDateTime> &fixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}
} // namespace

namespace Clock {

QDateTime now()
{
    if (fixedNow())
        return *fixedNow();
    return QDateTime::currentDateTime();
}

void setFixedNow(std::optional<QDateTime> fixed)
{
    // An empty optional brings the system time back.
    fixedNow() = std::move(fixed);
}

} // namespace Clock
