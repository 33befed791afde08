// The names of the main window's controls and menu items, written once for the layout table,
// the event handlers and the tests.
#pragma once

namespace MainControl {
inline constexpr const char* Frame1 = "Frame1";
inline constexpr const char* Label1 = "Label1";
inline constexpr const char* lbxDatabases = "lbxDatabases";
inline constexpr const char* Frame4 = "Frame4";
inline constexpr const char* cmdExit = "cmdExit";
inline constexpr const char* cmdAbout = "cmdAbout";
inline constexpr const char* cmdRun = "cmdRun";
inline constexpr const char* cmdModify = "cmdModify";
// The edit panel.
inline constexpr const char* Frame2 = "Frame2";
inline constexpr const char* Label3 = "Label3";
inline constexpr const char* txtFilePath = "txtFilePath";
inline constexpr const char* Label4 = "Label4";
inline constexpr const char* txtDescription = "txtDescription";
inline constexpr const char* cmdBrowse = "cmdBrowse";
inline constexpr const char* Frame3 = "Frame3";
inline constexpr const char* cmdUninstall = "cmdUninstall";
inline constexpr const char* cmdDelete = "cmdDelete";
inline constexpr const char* cmdSave = "cmdSave";
inline constexpr const char* cmdAdd = "cmdAdd";
inline constexpr const char* lineBottom = "lineBottom";
// The notification icon's pop-up menu.
inline constexpr const char* mnuSysTray = "mnuSysTray";
inline constexpr const char* mnuRestore = "mnuRestore";
inline constexpr const char* mnuExit = "mnuExit";
}  // namespace MainControl
