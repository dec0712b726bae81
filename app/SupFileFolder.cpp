/*
 * Tries the desktop's PDF viewer first and falls back to the document's default application only
 * if no viewer is found; failed launches are thrown to the caller.
 */
#include "app/SupFileFolder.h"

#include "platform/DesktopLaunch.h"

#include <stdexcept>

namespace SupFileFolder {

void OpenWithPreview(const QString &path)
{
    const QString viewer = DesktopLaunch::DefaultEntryFor(QStringLiteral("application/pdf"));
    if (!viewer.isEmpty()) {
        if (!DesktopLaunch::LaunchEntry(viewer, path))
            throw std::runtime_error("the PDF viewer could not be started");
        return;
    }
    if (!DesktopLaunch::LaunchDefault(path))
        throw std::runtime_error("no application opens the document");
}

} // namespace SupFileFolder
