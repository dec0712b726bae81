/*
 * Keeps one icon object that composes the tile and passes it to the windows, the tray icon and the
 * launcher entry. Overlay and Restore each set the tile first, show it, then update the entry's
 * count. Until joinDesktop has run there is no tray icon, and show reaches the windows alone.
 */
#include "platform/AppIcon.h"

#include "platform/Application.h"
#include "platform/Folders.h"
#include "platform/LauncherEntry.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

AppIcon *g_appIcon = nullptr;

QImage loadTile(const QString &name, int size)
{
    // A null image covers both a missing file and one that cannot be decoded; other sizes are
    // stretched to the square without keeping their proportions.
    QImage image(Folders::Resource(name));
    if (image.isNull()) {
        // A missing icon file leaves a blank tile; the badge still shows on it.
        image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    if (image.size() != QSize(size, size))
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

AppIcon *AppIcon::instance()
{
    if (!g_appIcon)
        g_appIcon = new AppIcon;
    return g_appIcon;
}

// The application object is the parent and deletes this one, so it must exist before the first
// call of instance().
AppIcon::AppIcon() : QObject(QCoreApplication::instance())
{
    m_plain = loadTile(QStringLiteral("vemmit.png"), TileSize);
    m_small = loadTile(QStringLiteral("app48.png"), 48);
    m_tile = m_plain;
    m_entry = new LauncherEntry(this);
    // Nothing is said to the dock until there is a badge to show or take off.
    showPlain();
}

void AppIcon::joinDesktop()
{
    if (m_joined)
        return;
    m_joined = true;
    m_entry->publish();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // Starting from the current window icon carries over a badge that was drawn before the
        // tray icon existed.
        m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
        connect(m_tray, &QSystemTrayIcon::activated, this, &AppIcon::trayActivated);
        m_tray->show();
    }
}

AppIcon::~AppIcon()
{
    // Clearing the pointer keeps instance() from handing out a deleted object.
    if (g_appIcon == this)
        g_appIcon = nullptr;
}

bool AppIcon::Overlay(const QImage &image, int count)
{
    // Each overlay starts from the plain tile, so a new badge replaces the last one instead of
    // piling up on it.
    QImage tile = m_plain;
    {
        QPainter painter(&tile);
        painter.drawImage(QRect(0, 0, TileSize, TileSize), image);
    }
    m_tile = tile;
    m_overlaid = true;
    // Only the full-size tile carries the badge, so no smaller plain size may stand in for it.
    show(QIcon(QPixmap::fromImage(m_tile)));
    // A dock draws its own badge at a size that reads; the picture above stays for the small icons.
    m_entry->showCount(count);
    return true;
}

bool AppIcon::Restore()
{
    showPlain();
    m_entry->hideCount();
    return true;
}

void AppIcon::showPlain()
{
    m_tile = m_plain;
    m_overlaid = false;
    QIcon icon(QPixmap::fromImage(m_plain));
    icon.addPixmap(QPixmap::fromImage(m_small));
    show(icon);
}

void AppIcon::show(const QIcon &icon)
{
    QApplication::setWindowIcon(icon);
    if (m_tray)
        m_tray->setIcon(icon);
}

QImage AppIcon::CreateImage(const QImage &picture, const QImage &mask)
{
    // Unpremultiplied pixels let the alpha be replaced below without rescaling the colours; the
    // picture's own alpha is dropped.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
    const int width = std::min(out.width(), m.width());
    const int height = std::min(out.height(), m.height());
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *maskLine = y < height ? reinterpret_cast<const QRgb *>(m.constScanLine(y)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            // Pixels that the mask does not cover stay fully transparent.
            int opacity = 0;
            if (maskLine && x < width) {
                const QRgb mp = maskLine[x];
                // For an opaque mask pixel, black gives 255 * 255 / 255 = 255, mid-grey 128 gives
                // 127 and white gives 0.
                opacity = qAlpha(mp) * (255 - qGray(mp)) / 255;
            }
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), opacity);
        }
    }
    return out;
}

void AppIcon::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click reopens; a double click, middle click or context menu request is ignored.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (Application *application = Application::instance())
        application->RaiseAppleEvent(QStringLiteral("aevt"), QStringLiteral("rapp"));
}
