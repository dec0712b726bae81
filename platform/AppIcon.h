#pragma once

#include <QImage>
#include <QObject>
#include <QSystemTrayIcon>

class LauncherEntry;
class QIcon;

// Stands in for the dock tile: the count on the program's dock or task manager entry, and the
// application's icon, shown as every window's icon and, where the desktop has a system tray, as
// a tray icon whose click asks the application to reopen. An overlay is drawn over the plain
// 128 by 128 tile and its count goes to the entry; restoring brings the plain tile back and
// takes the count off.
class AppIcon : public QObject {
public:
    static constexpr int TileSize = 128;

    // Made on first use: puts the plain icon on the windows.
    static AppIcon *instance();
    // Takes the icon to the desktop: the dock entry on the session bus and, where the desktop
    // has a system tray, the tray icon. Both talk to the desktop and may wait on it, so the
    // application does this once its first window is up. Once only.
    void joinDesktop();
    ~AppIcon() override;

    // Draws the image (TileSize square, through its alpha) over the plain tile and shows the
    // count that it pictures on the dock entry. Always true.
    bool Overlay(const QImage &image, int count);
    // Back to the plain tile, no count on the entry. Always true.
    bool Restore();

    // The tile as it now shows, and the plain one.
    const QImage &tile() const { return m_tile; }
    const QImage &plainTile() const { return m_plain; }
    bool isOverlaid() const { return m_overlaid; }
    // Null where the desktop has no tray.
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    LauncherEntry *launcherEntry() const { return m_entry; }

    // A picture and its mask of the same size as one image: black mask pixels opaque, white
    // (or transparent) ones transparent, greys in between.
    static QImage CreateImage(const QImage &picture, const QImage &mask);

    // What a click on the tray icon does (public so that it can be exercised without a tray).
    void trayActivated(QSystemTrayIcon::ActivationReason reason);

private:
    AppIcon();
    void showPlain();
    void show(const QIcon &icon);

    QImage m_plain;
    QImage m_small;
    QImage m_tile;
    bool m_overlaid = false;
    bool m_joined = false;
    QSystemTrayIcon *m_tray = nullptr;
    LauncherEntry *m_entry = nullptr;
};
