#pragma once

#include "platform/Picture.h"

// The program's pictures, each read from the resources folder on its first successful use and
// shared from then on; null (and looked for again next time) while its file is missing.
Picture *Exclaim48();
Picture *Help48();
Picture *Error48();
Picture *prefs32();
Picture *PicAdd();
Picture *PicAddDisabled();
Picture *PicAddPressed();
Picture *PicRemove();
Picture *PicRemoveDisabled();
Picture *PicRemovePressed();
Picture *SearchPulldown();
Picture *SearchPulldownMask();
Picture *SearchWell();
Picture *SearchWellMask();
Picture *StopIconMask();
Picture *Edit48();
Picture *SymbolAdd48();
Picture *List48();
Picture *check32();
Picture *app48();
Picture *clock18();
