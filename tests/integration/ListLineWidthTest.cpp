// A list's scroll range covers its widest line as the list draws it: scrolled to the end of a
// range set to a line's width, the list shows the line's last character whole with one blank
// column after it (its margin), at every density. GDI's text extent is not where the glyphs
// land under Wine: measured by it, the range left tens of pixels blank after a line of narrow
// letters, or cut the ")" of another.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "platform/Twips.h"
#include "platform/win32/Win32Toolkit.h"
#include "support/ScreenPixels.h"
#include "support/TestTime.h"

namespace {

using MainControl::lbxDatabases;

void Pump(unsigned milliseconds) {
    const DWORD end = GetTickCount() + TestTime::Scaled(milliseconds);
    while (static_cast<LONG>(GetTickCount() - end) < 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
}

// The blank columns after the line's last ink, with the list scrolled to the end of its range
// (a line wider than the list), as the list paints its first line.
int BlankAfterTheLine(HWND list) {
    SendMessageA(list, WM_HSCROLL, SB_BOTTOM, 0);
    Pump(50);
    ::SetFocus(nullptr);  // no focus rectangle around the line (the window may be active again)
    RECT client{}, item{};
    GetClientRect(list, &client);
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const std::vector<DWORD> pixels = PaintedPixels(client.right, item.bottom, [&](HDC dc) {
        SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    });
    const DWORD window = GetSysColor(COLOR_WINDOW);
    const DWORD background = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    const int width = client.right;
    int last = -1;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if ((pixels[i] & 0xFFFFFF) != background) last = std::max(last, int(i % width));
    return width - 1 - last;
}

TEST(ListLineWidth, TheRangeShowsTheWholeLineAsDrawnAtEveryDensity) {
    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "List Line Width Test"};
    FormEvents events;
    const std::string lines[] = {
        "Payroll (\"C:\\Program Files\\Microsoft Office\\Office\\MSACCESS.EXE\" "
        "\"C:\\db\\payroll.mdb\" /wrkgrp \"C:\\db\\secure.mdw\")",
        // Wider than the list at every density, in narrow letters and in wide ones.
        "Illinois filings, lists filed in full (C:\\files\\il\\illinois\\filings\\lists\\"
        "filed\\illinois-filing-list-filed-in-full.mdb)",
        "WWW MMM WWW MMM WWW (C:\\WWW\\MMM\\WWW\\MMM\\WWWMMMWWWMMM.MDB)",
    };
    for (int dpi : {96, 144, 192}) {
        auto form = toolkit.CreateForm(MainLayout(), events);
        HWND window = reinterpret_cast<HWND>(form->Handle());
        form->Show();
        if (dpi != 96) {
            RECT at{};
            GetWindowRect(window, &at);
            RECT suggested{at.left, at.top, at.left + 40 + MulDiv(4860, dpi, 1440),
                           at.top + 40 + MulDiv(3750, dpi, 1440)};
            SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        }
        HWND list = reinterpret_cast<HWND>(form->ControlHandle(lbxDatabases));
        for (const std::string& line : lines) {
            SCOPED_TRACE(line + " at " + std::to_string(dpi) + " dpi");
            form->ListClear(lbxDatabases);
            form->ListAddItem(lbxDatabases, line);
            SendMessageA(list, WM_HSCROLL, SB_TOP, 0);
            const int width = form->ListLineWidth(lbxDatabases, line);
            ASSERT_GT(width, 0);
            form->SendToControl(lbxDatabases, Lb::SetHorizontalExtent, static_cast<std::uintptr_t>(width), 0);
            EXPECT_EQ(BlankAfterTheLine(list), 1);
        }
    }
}

}  // namespace
