// The main window's layout table: every control with its place and size in twips, and its
// captions in the user's language.
#pragma once
#include "platform/Forms.h"

const FormSpec& MainLayout();

// Client height of the window at start; everything below it is the edit panel.
constexpr int MainClientHeight = 3750;
// Outer height of the window with the edit panel shown: the Y of the invisible bottom line.
constexpr int ExpandedHeight = 6300;
