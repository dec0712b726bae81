#include "app/SupFileFolder.h"

#include "platform/DesktopLaunch.h"

#include <QDesktopServices>
#include <QUrl>

#include <stdexcept>

namespace SupFileFolder {

void OpenWithPreview(const QString &path)
{
    const QString viewer = DesktopLaunch::DefaultEntryFor(QStringLiteral("application/pdf"));
    if (!viewer.isEmpty()) {
        DesktopLaunch::LaunchEntry(viewer, path);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw std::runtime_error("no application opens the document");
}

} // namespace SupFileFolder
