// What a message box of the program should show, and the check of a box against it.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "WindowDriver.h"

struct ExpectedBox {
    std::string title;
    std::string text;
    std::vector<int> buttons;
    std::optional<BoxIcon> icon;  // not checked when empty
};

void ExpectMessageBox(HWND box, const ExpectedBox& expected);
