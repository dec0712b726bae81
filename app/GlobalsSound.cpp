#include "app/Globals.h"

#include "app/SupPrefs.h"
#include "platform/AppIcon.h"
#include "platform/Folders.h"
#include "platform/Picture.h"
#include "platform/Sound.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace Globals {

void PlaySound(const QString &name, int volume)
{
    // A name is a file in the resources folder, never a way out of it.
    if (name.contains(QLatin1Char('/'))) {
        Beep();
        return;
    }
    const QString path = Folders::Resource(name + QStringLiteral(".aiff"));
    if (!QFileInfo::exists(path)) {
        Beep();
        return;
    }
    std::unique_ptr<Sound> sound = Sound::Open(path);
    if (!sound) {
        // There but not a sound: the one fallback there is.
        Beep();
        return;
    }
    if (volume != -1)
        sound->setVolume(volume);
    // The playback keeps its own copy of the samples, so the sound may go now.
    sound->Play();
}

void ShowBadge(int count)
{
    if (!IsTrueText(SupPrefs::GetPref(QStringLiteral("Badge")))) {
        AppIcon::instance()->Restore();
        return;
    }
    const QString text = Str(count);

    // A new picture is white throughout; only the plate is then opaque in the mask.
    Picture mask(AppIcon::TileSize, AppIcon::TileSize);
    Picture image(AppIcon::TileSize, AppIcon::TileSize);
    mask.image().fill(Qt::white);
    image.image().fill(Qt::white);

    QFont font = QGuiApplication::font();
    font.setPixelSize(24);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const int tw = ToInteger(metrics.horizontalAdvance(text) + 10);
    const int th = ToInteger(metrics.boundingRect(QRectF(0, 0, 0, 0), Qt::AlignLeft, QStringLiteral("1")).height());
    const QRectF plate(110 - tw, 0, tw + 10, th + 10);
    // An arc 20 wide and 20 high is a corner radius of 10.
    constexpr double radius = 10;

    {
        QPainter g(&image.image());
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(225, 0, 0));
        g.drawRoundedRect(plate, radius, radius);
        g.setFont(font);
        g.setPen(QColor(255, 255, 255));
        g.drawText(QPointF(120 - tw, QFontMetrics(font).ascent() + 5), text);
    }
    {
        QPainter g(&mask.image());
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 0, 0));
        g.drawRoundedRect(plate, radius, radius);
    }
    AppIcon::instance()->Overlay(AppIcon::CreateImage(image.image(), mask.image()));
}

} // namespace Globals
