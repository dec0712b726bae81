#pragma once

#include <QString>

class QKeyEvent;

// The framework's key texts: every key reaches a control as a one-character text, the keys
// without a character of their own as these control characters.
namespace Keys {

constexpr int Home = 1;
constexpr int Enter = 3;
constexpr int End = 4;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int LineFeed = 10;
constexpr int PageUp = 11;
constexpr int PageDown = 12;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Left = 28;
constexpr int Right = 29;
constexpr int Up = 30;
constexpr int Down = 31;
constexpr int Delete = 127;

// The key text of a key press; "" for a key that gives none (a modifier pressed alone).
// With Ctrl (the Command key here) held the key's own character is given, not a control code.
QString KeyText(const QKeyEvent *event);

} // namespace Keys
