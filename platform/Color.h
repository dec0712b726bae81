#pragma once

#include <QColor>

// The framework's colour functions. Components are 0 to 255; hue, saturation and value are
// 0 to 1, as the framework reads and takes them.
QColor RGB(int red, int green, int blue);
QColor HSV(double hue, double saturation, double value);

// A grey has no hue: its hue reads 0.
double ColorHue(const QColor &color);
double ColorSaturation(const QColor &color);
double ColorValue(const QColor &color);

// The system's text selection colour.
QColor HighlightColor();
