// Builds a form's controls from its layout table: child windows at the table's places, the
// pop-up menus and their items and the focus order; and, once a control is first shown, its
// tool tip and the names screen readers read.
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/win32/Win32AccessibleNames.h"
#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Font.h"
#include "platform/win32/Win32Handles.h"

struct Win32Control {
    const ControlSpec* layout = nullptr;
    UINT id = 0;
    HWND hwnd = nullptr;    // none for lines and menus
    HMENU menu = nullptr;   // a menu's pop-up; for an item, the pop-up it is in
    OwnedMenu ownedMenu;    // a menu owns its pop-up
    std::string caption;    // kept for the kinds without a window
    bool enabled = true;    // likewise
    // A picture box: the icon it was given, and the copy of it at the box's size shown now.
    HICON picture = nullptr;
    OwnedIcon shownPicture;
    bool described = false;  // its tip and names given
};

struct Win32ControlSet {
    std::unique_ptr<Win32Font> formFont;
    std::vector<std::unique_ptr<Win32Font>> ownFonts;  // controls with a font of their own
    std::vector<Win32Control> controls;                // in table order; ids from FirstId
    std::map<std::string, std::size_t> byName;
    std::unique_ptr<Win32AccessibleNames> accessibleNames;  // made when a control needs one
    HWND tips = nullptr;  // the form's tool-tip window, made with the first tip it shows

    // Control ids start above IDOK and IDCANCEL, which the dialog keys send on their own.
    static constexpr UINT FirstId = 100;

    Win32Control* Find(const std::string& name);
    const Win32Control* ById(UINT id) const;
};

// The controls of the table, made as children of the window (which must exist already).
Win32ControlSet BuildControls(HWND window, const FormSpec& layout, const Win32Display& display);

// Gives the control the tool tip and the names for screen readers that the table sets. The
// form does so when the control is first shown: nobody sees a hidden control's tip or hears
// its name, and the tip window and the accessibility services would cost the start.
void DescribeControl(Win32ControlSet& set, Win32Control& control, HWND window,
                     const Win32Display& display);

// The controls placed, sized and given their fonts again at the display's density, as
// BuildControls makes them at it; the fonts of the old density are deleted.
void LayOutControls(Win32ControlSet& set, const FormSpec& layout, const Win32Display& display);
