#pragma once

#include <functional>
#include <vector>

// Stands in for the system's theme brushes: the colour components (0..1, alpha last) of a
// brush. Brush 56 is the list's even-row colour (palette Base), 57 the odd-row colour (palette
// AlternateBase); other brushes have no components.
namespace ThemeBrush {

// False where there is no theme to ask (no application object yet).
bool Available();
std::vector<float> Components(int brush);

// Tests replace the lookup to count calls and feed odd colours; null restores the palette.
void setLookupForTesting(std::function<std::vector<float>(int)> lookup);

} // namespace ThemeBrush
