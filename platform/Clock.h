#pragma once

#include <QDateTime>
#include <optional>

// The one clock of the program: every "now" and "today" comes from here, so tests can fix it.
namespace Clock {

QDateTime now();
void setFixedNow(std::optional<QDateTime> fixed);

} // namespace Clock
