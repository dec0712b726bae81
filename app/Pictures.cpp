/*
 * Defines one accessor function per picture through a macro. Every expansion has its own static
 * holder, so the accessors share the loading code but no state. The first call passes the empty
 * holder to the loader, which fills it from the resources folder; later calls return the same
 * object.
 */
#include "app/Pictures.h"

#include "platform/Folders.h"

#include <memory>

namespace {

// Loads on first success; a missing file is looked for again at the next call.
Picture *cached(std::unique_ptr<Picture> &pic, const char *fileName)
{
    // Once a picture is held, its file is not read again, so a file replaced during the run has no
    // effect.
    if (!pic)
        pic.reset(Picture::Open(Folders::Resource(QString::fromUtf8(fileName))));
    // The static holder keeps ownership: callers must not delete the pointer.
    return pic.get();
}

} // namespace

// The Apple PICT pictures are shipped as PNG under the same name with ".png".
#define VEMMIT_PICTURE(accessor, file)                                                                                 \
    Picture *accessor()                                                                                                \
    {                                                                                                                  \
        static std::unique_ptr<Picture> pic;                                                                           \
        return cached(pic, file);                                                                                      \
    }

// This list alone ties accessors to file names; a mistyped file name still compiles and shows up
// only at run time.
VEMMIT_PICTURE(Exclaim48, "006.png")
VEMMIT_PICTURE(Help48, "035.png")
VEMMIT_PICTURE(Error48, "058.png")
VEMMIT_PICTURE(prefs32, "121.png")
VEMMIT_PICTURE(PicAdd, "PicAdd.png")
VEMMIT_PICTURE(PicAddDisabled, "PicAddDisabled.png")
VEMMIT_PICTURE(PicAddPressed, "PicAddPressed.png")
VEMMIT_PICTURE(PicRemove, "PicRemove.png")
VEMMIT_PICTURE(PicRemoveDisabled, "PicRemoveDisabled.png")
VEMMIT_PICTURE(PicRemovePressed, "PicRemovePressed.png")
VEMMIT_PICTURE(SearchPulldown, "SearchPulldown.png")
VEMMIT_PICTURE(SearchPulldownMask, "SearchPulldownMask.png")
VEMMIT_PICTURE(SearchWell, "SearchWell.png")
VEMMIT_PICTURE(SearchWellMask, "SearchWellMask.png")
VEMMIT_PICTURE(StopIconMask, "StopIconMask.png")
VEMMIT_PICTURE(Edit48, "Edit48.png")
VEMMIT_PICTURE(SymbolAdd48, "Symbol - Add48.png")
VEMMIT_PICTURE(List48, "47.png")
VEMMIT_PICTURE(check32, "check32.png")
VEMMIT_PICTURE(app48, "app48.png")
VEMMIT_PICTURE(clock18, "clock18.png")
