#pragma once

// The framework's tick counter: sixtieths of a second since the program started.
int Ticks();

// The user's double-click interval, in ticks.
int GetDblTime();
