#include "app/SupMisc.h"

namespace SupMisc {

QString QStr(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace SupMisc
