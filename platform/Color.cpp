/*
 * Converts between components of 0 to 255 and hue, saturation and value of 0 to 1. HSV computes in
 * doubles and passes its results through ToInteger to RGB, which clamps them.
 */
#include "platform/Color.h"

#include "platform/Text.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

QColor RGB(int red, int green, int blue)
{
    return QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

QColor HSV(double hue, double saturation, double value)
{
    // Computed in real numbers and turned into components by the one Double-to-Integer rule,
    // so that halving a grey's value gives exactly half its component.
    const double s = std::clamp(saturation, 0.0, 1.0);
    const double v = std::clamp(value, 0.0, 1.0);
    // Hue wraps around: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    double h = hue - std::floor(hue);
    double r = v, g = v, b = v;
    if (s > 0) {
        h *= 6;
        // A tiny negative hue can round to exactly 1.0 above, making h 6; the cap keeps it in the
        // last sector.
        const int sector = std::min(5, static_cast<int>(h));
        const double f = h - sector;
        // Hue 0.25 with s and v at 1 gives h 1.5, sector 1 and f 0.5, so r is 0.5, g 1 and b 0.
        const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (sector) {
        case 0:
            r = v;
            g = t;
            b = p;
            break;
        case 1:
            r = q;
            g = v;
            b = p;
            break;
        case 2:
            r = p;
            g = v;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = v;
            break;
        case 4:
            r = t;
            g = p;
            b = v;
            break;
        default:
            r = v;
            g = p;
            b = q;
            break;
        }
    }
    return RGB(ToInteger(r * 255), ToInteger(g * 255), ToInteger(b * 255));
}

double ColorHue(const QColor &color)
{
    const double hue = color.hsvHueF();
    // Qt reports -1 for a colour without hue.
    return hue < 0 ? 0.0 : hue;
}

double ColorSaturation(const QColor &color)
{
    const int mx = std::max({color.red(), color.green(), color.blue()});
    const int mn = std::min({color.red(), color.green(), color.blue()});
    // Black would divide by zero. For 200, 100, 50 the result is 150 / 200 = 0.75.
    return mx == 0 ? 0.0 : static_cast<double>(mx - mn) / mx;
}

double ColorValue(const QColor &color)
{
    return std::max({color.red(), color.green(), color.blue()}) / 255.0;
}

QColor HighlightColor()
{
    const QColor c = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // Rebuilding from the three components drops any transparency of the palette colour.
    return RGB(c.red(), c.green(), c.blue());
}
