#pragma once

#include <QString>

class QWidget;

namespace SupMisc {

// Moves `w` so that it is centred over `parent` (sizes unchanged, not kept on the screen);
// nothing if either is null.
void CenterWindow(QWidget *parent, QWidget *w);
// The text wrapped in double quotes, to set off a path or a name inside a message.
QString QStr(const QString &text);
// The text with each single quote doubled, for a single-quoted SQL literal. (The program's own
// SQL binds its values instead.)
QString EscapeSQLData(const QString &text);

} // namespace SupMisc
