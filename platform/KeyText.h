#pragma once

#include <QString>

class QKeyEvent;

// The framework's text of a key: the typed character, or for a special key its one-character
// code (Return Chr(13), Enter Chr(3), Escape Chr(27), Backspace Chr(8), Tab Chr(9), forward
// delete Chr(127), Left/Right/Up/Down Chr(28)..Chr(31), Home Chr(1), End Chr(4), Page Up
// Chr(11), Page Down Chr(12)); "" for a key that gives no text (a modifier alone).
QString KeyText(const QKeyEvent *event);
