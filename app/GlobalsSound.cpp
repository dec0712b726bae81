#include "app/Globals.h"

#include "app/SupPrefs.h"
#include "platform/AppIcon.h"
#include "platform/Color.h"
#include "platform/Folders.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Sound.h"
#include "platform/Text.h"

#include <QFileInfo>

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

    std::unique_ptr<Picture> mask = NewPicture(AppIcon::TileSize, AppIcon::TileSize, 32);
    std::unique_ptr<Picture> image = NewPicture(AppIcon::TileSize, AppIcon::TileSize, 32);
    // The badge relies on a new picture being white throughout, so that only the plate is
    // opaque in the mask; ours start transparent.
    mask->image().fill(Qt::white);
    image->image().fill(Qt::white);

    int tw = 0;
    int th = 0;
    {
        std::unique_ptr<Graphics> g = image->Graphics();
        g->setTextSize(24);
        g->setBold(true);
        tw = ToInteger(g->StringWidth(text) + 10);
        th = ToInteger(g->StringHeight(QStringLiteral("1"), 0));
        g->setForeColor(RGB(225, 0, 0));
        g->FillRoundRect(110 - tw, 0, tw + 10, th + 10, 20, 20);
        g->setForeColor(RGB(255, 255, 255));
        g->DrawString(text, 120 - tw, g->TextAscent() + 5, 0, false);
    }
    {
        std::unique_ptr<Graphics> g = mask->Graphics();
        g->setForeColor(RGB(0, 0, 0));
        g->FillRoundRect(110 - tw, 0, tw + 10, th + 10, 20, 20);
    }
    AppIcon::instance()->Overlay(AppIcon::CreateImage(image->image(), mask->image()), count);
}

} // namespace Globals
