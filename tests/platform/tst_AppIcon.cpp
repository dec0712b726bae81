/*
 * Checks how the program's icon is put together, badged and restored, and how a click on the tray
 * icon reaches the application. An image made from a picture and a mask is tested by itself; the
 * other tests use the shared AppIcon instance, so the overlay test ends with the plain icon back
 * in place for whatever runs next.
 */
#include "TestSupport.h"

#include "platform/AppIcon.h"
#include "platform/Application.h"
#include "platform/LauncherEntry.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <QtTest>

namespace {

// Keeps each event as "class/ID" and reports it handled. The test never passes it to AppIcon:
// constructing it is enough to receive the event, so it must exist before the click.
class ReopenRecorder : public Application {
public:
    QStringList events;

protected:
    bool Event_HandleAppleEvent(const QString &eventClass, const QString &eventID) override
    {
        events << eventClass + QLatin1Char('/') + eventID;
        return true;
    }
};

} // namespace

class tst_AppIcon : public QObject {
    Q_OBJECT

private slots:
    // Opacity is the inverse of the mask's brightness: grey 128 gives 255 - 128 = 127. A
    // transparent mask pixel counts as clear even though its colour is black.
    void maskDecidesOpacity_data()
    {
        QTest::addColumn<QColor>("maskPixel");
        QTest::addColumn<int>("alpha");
        QTest::newRow("black is opaque") << QColor(0, 0, 0) << 255;
        QTest::newRow("white is clear") << QColor(255, 255, 255) << 0;
        QTest::newRow("transparent is clear") << QColor(0, 0, 0, 0) << 0;
        QTest::newRow("grey is between") << QColor(128, 128, 128) << 127;
    }
    void maskDecidesOpacity()
    {
        QFETCH(QColor, maskPixel);
        QFETCH(int, alpha);
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(QColor(10, 200, 30));
        QImage mask(4, 4, QImage::Format_ARGB32);
        mask.fill(maskPixel);
        const QImage image = AppIcon::CreateImage(picture, mask);
        QCOMPARE(qAlpha(image.pixel(1, 1)), alpha);
        // Colour is compared only at full opacity, as a clear pixel has no visible colour to
        // check.
        if (qAlpha(image.pixel(1, 1)) == 255)
            QCOMPARE(image.pixel(1, 1), qRgb(10, 200, 30));
    }

    void overlayAndRestore()
    {
        AppIcon *icon = AppIcon::instance();
        const QImage plain = icon->plainTile();
        QCOMPARE(plain.size(), QSize(AppIcon::TileSize, AppIcon::TileSize));
        // The program's own icon, not a blank stand-in.
        QVERIFY(qAlpha(plain.pixel(64, 64)) > 0);

        QImage overlay(AppIcon::TileSize, AppIcon::TileSize, QImage::Format_ARGB32);
        overlay.fill(Qt::transparent);
        // A single opaque pixel, so the comparison of whole tiles below shows both that it is
        // drawn and that nothing else changes.
        overlay.setPixel(100, 5, qRgb(1, 2, 3));
        QVERIFY(icon->Overlay(overlay, 7));
        QVERIFY(icon->isOverlaid());
        // The count goes to the dock entry with the picture.
        const LauncherEntry *entry = icon->launcherEntry();
        QCOMPARE(entry->properties().value(QStringLiteral("count")).toLongLong(), 7);
        QCOMPARE(entry->properties().value(QStringLiteral("count-visible")), QVariant(true));
        QCOMPARE(icon->tile().pixel(100, 5), qRgb(1, 2, 3));
        // Everything the overlay leaves clear still shows the plain icon.
        QImage expected = plain;
        expected.setPixel(100, 5, qRgb(1, 2, 3));
        // QImage treats images of different formats as unequal, so both sides are converted first.
        QCOMPARE(icon->tile().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        // Windows carry the badged icon.
        const QImage shown = QApplication::windowIcon().pixmap(AppIcon::TileSize).toImage();
        QCOMPARE(shown.pixel(100, 5), qRgb(1, 2, 3));

        QVERIFY(icon->Restore());
        QVERIFY(!icon->isOverlaid());
        // Restoring hides the count; its stored value is not checked.
        QCOMPARE(entry->properties().value(QStringLiteral("count-visible")), QVariant(false));
        QCOMPARE(icon->tile(), plain);
        QCOMPARE(QApplication::windowIcon().pixmap(AppIcon::TileSize).toImage().convertToFormat(QImage::Format_ARGB32),
                 plain.convertToFormat(QImage::Format_ARGB32));
        // Restoring when nothing was overlaid is fine too.
        QVERIFY(icon->Restore());
    }

    void trayClickReopens()
    {
        ReopenRecorder application;
        // Asking for the tray's context menu must not reopen anything; only the plain click below
        // sends the event, and just once.
        AppIcon::instance()->trayActivated(QSystemTrayIcon::Context);
        QCOMPARE(application.events, QStringList());
        AppIcon::instance()->trayActivated(QSystemTrayIcon::Trigger);
        QCOMPARE(application.events, QStringList{QStringLiteral("aevt/rapp")});
    }
};

VEMMIT_TEST(tst_AppIcon)
#include "tst_AppIcon.moc"
