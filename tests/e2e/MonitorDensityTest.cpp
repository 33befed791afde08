// The running program's windows moved to monitors of other scalings. Wine does not move windows
// between monitors of different density, so the driver sends WM_DPICHANGED as the system would:
// to 144 and 192 dpi and back to 96, each time with the rectangle a system would suggest. Every
// control must then sit at its table's place at that density, the texts stay, the list's
// scroll range is its widest line in that density's pixels, and a picture is kept of each.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditPanelDriver.h"
#include "MainWindow.h"
#include "QuorlinProcess.h"
#include "RunningTest.h"
#include "ScreenDensity.h"
#include "WindowDriver.h"

namespace {

using WindowDriver::FindChild;

// Twips to pixels as the program turns them: rounded half to even.
int Pixels(int twips, int dpi) { return int(std::nearbyint(twips * dpi / 1440.0)); }

struct Place {
    const char* className;
    const char* caption;
    int left, top, width, height;  // twips, from the client area's corner
};

// The main window's controls with their containers' places added in.
const Place kMainPlaces[] = {
    {"Button", "Available Databases", 75, 120, 4770, 2775},
    {"Button", "E&xit", 150, 3225, 825, 375},
    {"Button", "&About", 1375, 3225, 825, 375},
    {"Button", "&Run", 2600, 3225, 825, 375},
    {"Button", "&Modify >>", 3825, 3225, 900, 375},
    {"Button", "&Uninstall", 225, 5250, 825, 375},
    {"ListBox", nullptr, 195, 720, 4530, 2010},
};

const Place kAboutPlaces[] = {
    {"Button", "OK", 4245, 2625, 1260, 345},
    {"Button", "&System Info...", 4260, 3075, 1245, 345},
};

RECT PlaceIn(HWND window, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ExpectPlaces(HWND window, const Place* places, std::size_t count, int dpi) {
    for (std::size_t i = 0; i < count; ++i) {
        const Place& p = places[i];
        SCOPED_TRACE(p.caption ? p.caption : p.className);
        HWND control = p.caption ? FindChild(window, p.className, p.caption)
                                 : WindowDriver::Children(window, p.className).front();
        ASSERT_NE(control, nullptr);
        const RECT r = PlaceIn(window, control);
        EXPECT_EQ(r.left, Pixels(p.left, dpi));
        EXPECT_EQ(r.top, Pixels(p.top, dpi));
        EXPECT_EQ(r.right - r.left, Pixels(p.width, dpi));
        EXPECT_EQ(r.bottom - r.top, Pixels(p.height, dpi));
    }
}

// The rectangle a system suggests for the window at the new density: its client area at the
// table's size there, in the frame it has (Wine keeps the frame's size at every density).
RECT Suggested(HWND window, int clientWidthTwips, int clientHeightTwips, int dpi) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int frameX = (outer.right - outer.left) - client.right;
    const int frameY = (outer.bottom - outer.top) - client.bottom;
    return {outer.left, outer.top, outer.left + frameX + Pixels(clientWidthTwips, dpi),
            outer.top + frameY + Pixels(clientHeightTwips, dpi)};
}

// The rectangle a system suggests for the window as it is now: its client area scaled from
// the one density to the other, in the frame it has.
RECT Scaled(HWND window, int fromDpi, int toDpi) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int frameX = (outer.right - outer.left) - client.right;
    const int frameY = (outer.bottom - outer.top) - client.bottom;
    return {outer.left, outer.top, outer.left + frameX + MulDiv(client.right, toDpi, fromDpi),
            outer.top + frameY + MulDiv(client.bottom, toDpi, fromDpi)};
}

// Sends WM_DPICHANGED with the suggested rectangle. The system does not carry this message's
// pointer across processes, so the rectangle is written into the program's own memory.
bool SendDpiChanged(HWND window, int dpi, const RECT& suggested) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return false;
    void* there = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
    DWORD_PTR result = 0;
    const bool sent =
        there && WriteProcessMemory(process, there, &suggested, sizeof suggested, nullptr) &&
        SendMessageTimeoutA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                            reinterpret_cast<LPARAM>(there), SMTO_ABORTIFHUNG,
                            WindowDriver::kTimeoutMs, &result) != 0;
    if (there) VirtualFreeEx(process, there, 0, MEM_RELEASE);
    CloseHandle(process);
    return sent;
}

void KeepScreenshot(HWND window, const std::string& name) {
    if (const char* artifacts = std::getenv("QUORLIN_ARTIFACTS")) {
        const std::string path = std::string("Z:") + artifacts + "/" + name;
        EXPECT_TRUE(WindowDriver::SaveScreenshot(window, path)) << path;
    }
}

LRESULT Extent(HWND list) { return WindowDriver::Send(list, LB_GETHORIZONTALEXTENT, 0, 0); }

// The height of a line in the window's font (the dialog font at 8 points) at that density.
LONG LineHeight(int dpi) {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontA(-int(std::nearbyint(8.0 * dpi / 72)), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight;
}

class MonitorDensityTest : public RunningTest {};

TEST_F(MonitorDensityTest, TheMainWindowAndTheAboutBoxAreLaidOutAgainAtEachDensity) {
    const std::vector<Entry> entries = {
        {"Orders", "C:\\db\\orders.mdb"},
        {"Payroll", "\"C:\\Program Files\\Microsoft Office\\Office\\MSACCESS.EXE\" "
                    "\"C:\\db\\payroll.mdb\" /wrkgrp \"C:\\db\\secure.mdw\""},
    };
    Start(entries);
    if (HasFatalFailure()) return;
    HWND list = MainWindow::List(mainWindow);
    const std::vector<std::string> lines = WindowDriver::ListLines(list);
    ASSERT_EQ(lines.size(), 2u);
    const LRESULT extentAt96 = Extent(list);
    ASSERT_GT(extentAt96, 300) << "the range does not reach the long line's end";
    ASSERT_EQ(WindowDriver::Send(list, LB_GETITEMHEIGHT, 0, 0), LineHeight(96));
    ExpectPlaces(mainWindow, kMainPlaces, std::size(kMainPlaces), 96);

    for (int dpi : {144, 192, 96}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        const RECT suggested = Suggested(mainWindow, 4860, 3750, dpi);
        ASSERT_TRUE(SendDpiChanged(mainWindow, dpi, suggested));
        ASSERT_TRUE(quorlin->Running());

        RECT outer{}, client{};
        GetWindowRect(mainWindow, &outer);
        GetClientRect(mainWindow, &client);
        EXPECT_TRUE(EqualRect(&outer, &suggested)) << "not at the suggested rectangle";
        EXPECT_EQ(client.right, Pixels(4860, dpi));
        EXPECT_EQ(client.bottom, Pixels(3750, dpi));
        ExpectPlaces(mainWindow, kMainPlaces, std::size(kMainPlaces), dpi);
        // The edit panel still lies below the short window, out of the keyboard's reach.
        EXPECT_FALSE(IsWindowVisible(FindChild(mainWindow, "Button", "&Uninstall")));

        // The font is remade at the density, and the scroll range is measured again there
        // (ListLineWidthTest: the widest line as the list draws it).
        EXPECT_EQ(WindowDriver::Send(list, LB_GETITEMHEIGHT, 0, 0), LineHeight(dpi));
        EXPECT_GT(Extent(list), Pixels(4530, dpi)) << "the range does not reach the long line's end";
        EXPECT_EQ(WindowDriver::ListLines(list), lines);
        EXPECT_EQ(WindowDriver::Text(mainWindow), "Quorlin");
        KeepScreenshot(mainWindow, "main-dpichanged-" + std::to_string(dpi) + "dpi.bmp");
    }
    EXPECT_EQ(Extent(list), extentAt96) << "back at 96 dpi the range is as at start";

    // The About box on its own monitor: its own density, whatever the main window's.
    MainWindow::ClickButton(mainWindow, "&About");
    HWND about = quorlin->WaitForWindow("QuorlinAbout");
    ASSERT_NE(about, nullptr) << quorlin->DescribeWindows();
    for (int dpi : {144, 192, 96}) {
        SCOPED_TRACE("About box at " + std::to_string(dpi) + " dpi");
        const RECT suggested = Suggested(about, 5730, 3555, dpi);
        ASSERT_TRUE(SendDpiChanged(about, dpi, suggested));
        RECT outer{};
        GetWindowRect(about, &outer);
        EXPECT_TRUE(EqualRect(&outer, &suggested)) << "not at the suggested rectangle";
        ExpectPlaces(about, kAboutPlaces, std::size(kAboutPlaces), dpi);
        ExpectAboutIconAtDensity(about, dpi);
        EXPECT_NE(FindChild(about, "Static", "Version 2.0.7"), nullptr);
        KeepScreenshot(about, "about-dpichanged-" + std::to_string(dpi) + "dpi.bmp");
        if (dpi == 192) {
            // The main window below it stays as it is.
            RECT client{};
            GetClientRect(mainWindow, &client);
            EXPECT_EQ(client.right, Pixels(4860, 96));
        }
    }
    WindowDriver::Click(FindChild(about, "Button", "OK"));
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return !IsWindow(about); }));

    MainWindow::ClickButton(mainWindow, "E&xit");
    ExpectEndsNormally(*quorlin);
}

// The edit panel shown at one density and hidden at another: the window it leaves is the one
// collapsed at the new density, with the panel wholly out of view (its frame's caption not cut
// in half under the buttons), and so it is again back at the first density.
TEST_F(MonitorDensityTest, ThePanelShownAtOneDensityAndHiddenAtAnotherLeavesTheCollapsedWindow) {
    Start({{"Orders", "C:\\db\\orders.mdb"}});
    if (HasFatalFailure()) return;
    RECT outer{};
    GetWindowRect(mainWindow, &outer);
    const int frameY = (outer.bottom - outer.top) - Pixels(3750, 96);
    HWND modify = FindChild(mainWindow, "Button", "&Modify >>");
    HWND panelFrame = FindChild(mainWindow, "Button", "Add/Modify Database:");
    ASSERT_NE(panelFrame, nullptr);
    ASSERT_TRUE(EditPanel::Open(mainWindow));

    ASSERT_TRUE(SendDpiChanged(mainWindow, 144, Scaled(mainWindow, 96, 144)));
    ASSERT_TRUE(IsWindowVisible(panelFrame));
    WindowDriver::Click(modify);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return !IsWindowEnabled(modify); }));
    RECT client{};
    GetClientRect(mainWindow, &client);
    GetWindowRect(mainWindow, &outer);
    EXPECT_EQ(client.bottom, Pixels(3750, 144));
    EXPECT_EQ(outer.bottom - outer.top, frameY + Pixels(3750, 144));
    EXPECT_FALSE(IsWindowVisible(panelFrame)) << "the panel's caption shows below the buttons";
    KeepScreenshot(mainWindow, "main-collapsed-after-dpichange-144dpi.bmp");

    ASSERT_TRUE(SendDpiChanged(mainWindow, 96, Scaled(mainWindow, 144, 96)));
    GetClientRect(mainWindow, &client);
    GetWindowRect(mainWindow, &outer);
    EXPECT_EQ(client.bottom, Pixels(3750, 96));
    EXPECT_EQ(outer.bottom - outer.top, frameY + Pixels(3750, 96));
    KeepScreenshot(mainWindow, "main-collapsed-after-dpichange-back-96dpi.bmp");

    MainWindow::ClickButton(mainWindow, "E&xit");
    ExpectEndsNormally(*quorlin);
}

}  // namespace
