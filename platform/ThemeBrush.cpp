/*
 * Maps a brush number to a palette role and returns that colour's components, unless a replacement
 * lookup is set, which then answers for every number.
 */
#include "platform/ThemeBrush.h"

#include <QApplication>
#include <QPalette>

namespace ThemeBrush {

namespace {
std::function<std::vector<float>(int)> &testLookup()
{
    // A local static is built on first use, whatever the initialization order of other files.
    static std::function<std::vector<float>(int)> lookup;
    return lookup;
}
} // namespace

bool Available()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

std::vector<float> Components(int brush)
{
    if (testLookup())
        return testLookup()(brush);
    QPalette::ColorRole role;
    if (brush == 56)
        role = QPalette::Base;
    else if (brush == 57)
        role = QPalette::AlternateBase;
    else
        return {};
    // The Active group keeps the colours the same when the window loses focus.
    const QColor c = QApplication::palette().color(QPalette::Active, role);
    return {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}

void setLookupForTesting(std::function<std::vector<float>(int)> lookup)
{
    testLookup() = std::move(lookup);
}

} // namespace ThemeBrush
