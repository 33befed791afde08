// Only one copy of the program runs: a second start brings the running window back.
#pragma once

// True when another copy already runs; its main window (of the given class) has then been
// restored and brought to the front, and this copy should end at once.
bool AnotherInstanceRestored(const char* mainWindowClass);
