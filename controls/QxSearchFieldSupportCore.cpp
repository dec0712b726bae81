/*
 * Builds three shared pictures from five source pictures, joining an image and its mask into one
 * object. The pointers are null until Init has found every source, so it has to run before they
 * are drawn. Once it has built them, later calls return at once and the same pictures serve on.
 */
#include "controls/QxSearchFieldSupportCore.h"

#include "app/Pictures.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

namespace QxSearchFieldSupportCore {

std::unique_ptr<Picture> SearchWellImage;
std::unique_ptr<Picture> SearchPulldownImage;
std::unique_ptr<Picture> StopIcon;

namespace {

bool pInited = false;

// Copies both sources at their own size into a new 32-bit picture, the second one into its mask.
// Returns null when no picture can be made.
std::unique_ptr<Picture> withMask(Picture *picture, Picture *mask)
{
    std::unique_ptr<Picture> out = NewPicture(picture->Width(), picture->Height(), 32);
    if (!out)
        return nullptr;
    out->Graphics()->DrawPicture(picture, 0, 0, Graphics::OwnSize, Graphics::OwnSize, 0, 0, Graphics::OwnSize,
                                 Graphics::OwnSize);
    out->Mask(true)->Graphics()->DrawPicture(mask, 0, 0, Graphics::OwnSize, Graphics::OwnSize, 0, 0, Graphics::OwnSize,
                                             Graphics::OwnSize);
    return out;
}

} // namespace

void Init()
{
    if (pInited)
        return;
    Picture *pulldown = SearchPulldown();
    Picture *pulldownMask = SearchPulldownMask();
    Picture *well = SearchWell();
    Picture *wellMask = SearchWellMask();
    Picture *stopMask = StopIconMask();
    // All five are needed; while one is missing nothing is built and the next field tries again.
    if (!pulldown || !pulldownMask || !well || !wellMask || !stopMask)
        return;

    SearchPulldownImage = withMask(pulldown, pulldownMask);
    SearchWellImage = withMask(well, wellMask);

    StopIcon = NewPicture(stopMask->Width(), stopMask->Height(), 32);
    if (StopIcon) {
        {
            // The inner block ends the life of this Graphics before the mask is drawn, so the
            // black fill is finished by then.
            std::unique_ptr<Graphics> g = StopIcon->Graphics();
            g->setForeColor(RGB(0, 0, 0));
            g->FillRect(0, 0, stopMask->Width(), stopMask->Height());
        }
        StopIcon->Mask(true)->Graphics()->DrawPicture(stopMask, 0, 0, Graphics::OwnSize, Graphics::OwnSize, 0, 0,
                                                      Graphics::OwnSize, Graphics::OwnSize);
    }
    pInited = true;
}

} // namespace QxSearchFieldSupportCore
