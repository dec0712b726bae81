#pragma once

#include <memory>

class Picture;

// The pictures that every search field of the run draws from, built by the first field that
// opens: the well, the menu arrow and the cancel button, each a sprite sheet with its mask.
namespace QxSearchFieldSupportCore {

// Rows of 31 pixels: disabled, enabled, focused; left cap x 0-13, middle column x 15, right cap x 16-29.
extern std::unique_ptr<Picture> SearchWellImage;
// Rows of 19 by 14 pixels: disabled, enabled, focused.
extern std::unique_ptr<Picture> SearchPulldownImage;
// Columns of 13 by 13 pixels: normal, hover, pressed; solid black shaped by its mask.
extern std::unique_ptr<Picture> StopIcon;

// Builds the three pictures the first time it finds all five source pictures.
void Init();

} // namespace QxSearchFieldSupportCore
