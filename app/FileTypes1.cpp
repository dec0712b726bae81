/*
 * Keeps one heap object behind a global pointer, from _Initialize until Release.
 */
#include "app/FileTypes1.h"

#include "platform/FileType.h"

namespace FileTypes1 {

FileType *pAny = nullptr;

void _Initialize()
{
    // Deleting null does nothing, so the first call works too.
    delete pAny;
    pAny = new FileType;
    pAny->Name = QStringLiteral("special/any");
    pAny->Extensions = QString();
    pAny->MacType = QStringLiteral("????");
    pAny->MacCreator = QStringLiteral("????");
    (void)pAny->toText();
}

void Release()
{
    delete pAny;
    pAny = nullptr;
}

} // namespace FileTypes1
