/*
 * Keeps one program-wide list of type names; toText adds a name once, and names are compared
 * exactly, case included.
 */
#include "platform/FileType.h"

#include <QStringList>

namespace {
QStringList &registeredNames()
{
    static QStringList names;
    return names;
}
} // namespace

QString FileType::toText() const
{
    if (!registeredNames().contains(Name))
        registeredNames().append(Name);
    return Name;
}

bool FileType::isRegistered() const
{
    return registeredNames().contains(Name);
}
