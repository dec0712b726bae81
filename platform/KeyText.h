#pragma once

#include <QString>

class QKeyEvent;

// The framework's text of a key: the typed character, or for the special keys the one
// character the framework gives them (Return = Chr(13), Enter = Chr(3), Escape = Chr(27),
// Left = Chr(28) ...). Empty for keys that give no text (modifiers alone).
QString KeyText(const QKeyEvent *event);
