#pragma once

#include <QString>

namespace SupMisc {

// The text wrapped in double quotes, to set off a path or a name inside a message.
QString QStr(const QString &text);

}  // namespace SupMisc
