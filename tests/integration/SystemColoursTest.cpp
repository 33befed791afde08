// The forms follow the system colours while they run: a dark scheme set meanwhile repaints
// every control, frame and label light on dark, without a restart, and the About box keeps
// its fixed colours (high contrast is off). Wine keeps each process's system colours to
// itself, so the scheme is set in this process, on the real forms; the colours before are put
// back at the end.
#include "platform/win32/Win32Toolkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "support/ScreenPixels.h"
#include "support/TestTime.h"

namespace {

constexpr COLORREF kFace = RGB(32, 32, 40);
constexpr COLORREF kWindow = RGB(16, 16, 16);
constexpr COLORREF kText = RGB(240, 240, 240);

const int kIndexes[] = {COLOR_BTNFACE,  COLOR_WINDOW, COLOR_3DLIGHT, COLOR_BTNTEXT,
                        COLOR_WINDOWTEXT, COLOR_GRAYTEXT, COLOR_BTNHIGHLIGHT};
const COLORREF kDark[] = {kFace, kWindow, kFace, kText, kText, RGB(160, 160, 160), kFace};

int Luminance(DWORD rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (r * 299 + g * 587 + b * 114) / 1000;
}

// What the screen shows of the window's client area now.
std::vector<DWORD> ScreenPixels(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return ScreenPixels(r);
}

// How a window looks: its share of dark pixels, its light ink, and the pixels of one colour.
struct Look {
    double darkShare = 0;
    int lightInk = 0;
    int exact = 0;
};

Look LookOf(HWND window, COLORREF colour = CLR_INVALID) {
    const std::vector<DWORD> pixels = ScreenPixels(window);
    const DWORD wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    Look look;
    int dark = 0;
    for (DWORD p : pixels) {
        dark += Luminance(p) < 64;
        look.lightInk += Luminance(p) > 128;  // disabled text is grey, still light
        look.exact += colour != CLR_INVALID && (p & 0xFFFFFF) == wanted;
    }
    look.darkShare = pixels.empty() ? 0 : double(dark) / double(pixels.size());
    return look;
}

// Runs this thread's messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, unsigned milliseconds) {
    const DWORD end = GetTickCount() + TestTime::Scaled(milliseconds);
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        if (condition()) return true;
        if (static_cast<LONG>(GetTickCount() - end) > 0) return false;
        Sleep(20);
    }
}

bool LightOnDark(HWND window) {
    const Look look = LookOf(window);
    return look.darkShare > 0.6 && look.lightInk > 0;
}

// The visible child windows that show something: frames, labels, lists, boxes, buttons.
std::vector<HWND> ShownControls(HWND form) {
    std::vector<HWND> shown;
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = "";
        GetClassNameA(c, cls, sizeof cls);
        const bool hasText = GetWindowTextLengthA(c) > 0 || std::string(cls) == "ListBox";
        if (IsWindowVisible(c) && hasText) shown.push_back(c);
    }
    return shown;
}

// Writes the window as the screen shows it to a 24-bit BMP in the artifacts folder, if any.
void SaveScreenshot(HWND window, const char* name) {
    const char* artifacts = std::getenv("QUORLIN_ARTIFACTS");
    if (!artifacts) return;
    RECT r;
    GetClientRect(window, &r);
    const int width = r.right, height = r.bottom, stride = (width * 3 + 3) & ~3;
    const std::vector<DWORD> pixels = ScreenPixels(window);
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB,
                          DWORD(stride) * height, 0, 0, 0, 0};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<unsigned char> rows(info.biSizeImage);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD p = pixels[size_t(y) * width + x];
            unsigned char* at = rows.data() + size_t(height - 1 - y) * stride + x * 3;
            at[0] = p & 0xFF, at[1] = (p >> 8) & 0xFF, at[2] = (p >> 16) & 0xFF;
        }
    const std::string path = std::string("Z:") + artifacts + "/" + name;
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &info, sizeof info, &written, nullptr);
    WriteFile(out, rows.data(), DWORD(rows.size()), &written, nullptr);
    CloseHandle(out);
}

struct NoEvents : FormEvents {};

class SystemColoursTest : public testing::Test {
protected:
    void SetUp() override {
        for (int index : kIndexes) m_saved.push_back(GetSysColor(index));
    }
    void TearDown() override {
        SetSysColors(int(std::size(kIndexes)), kIndexes, m_saved.data());
    }

    // Shows the form, waits until it is drawn in the light scheme, then sets the dark one.
    void ShowThenDarken(IForm& form) {
        form.Show();
        HWND window = reinterpret_cast<HWND>(form.Handle());
        ASSERT_TRUE(PumpUntil([&] { return LookOf(window).darkShare < 0.5; }, 3000))
            << "not drawn light at first: dark share " << LookOf(window).darkShare;
        ASSERT_TRUE(SetSysColors(int(std::size(kIndexes)), kIndexes, kDark));
    }

    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "System Colours Test"};
    NoEvents events;

private:
    std::vector<COLORREF> m_saved;
};

TEST_F(SystemColoursTest, ADarkSchemeRepaintsTheMainWindowLightOnDark) {
    auto form = toolkit.CreateForm(MainLayout(), events);
    form->ListAddItem(MainControl::lbxDatabases, "Alpha database (C:\\alpha.mdb)");
    form->ListAddItem(MainControl::lbxDatabases, "Beta database (C:\\beta.mdb)");
    ShowThenDarken(*form);
    if (HasFatalFailure()) return;
    HWND window = reinterpret_cast<HWND>(form->Handle());
    const std::vector<HWND> controls = ShownControls(window);
    ASSERT_GE(controls.size(), 7u);  // a frame, a label, the list, four buttons
    auto allLightOnDark = [&] {
        if (!LightOnDark(window)) return false;
        for (HWND c : controls)
            if (!LightOnDark(c)) return false;
        return true;
    };
    EXPECT_TRUE(PumpUntil(allLightOnDark, 3000));
    for (HWND c : controls) {
        char text[64] = "";
        GetWindowTextA(c, text, sizeof text);
        const Look look = LookOf(c);
        EXPECT_TRUE(LightOnDark(c)) << "\"" << text << "\": dark share " << look.darkShare
                                    << ", light ink " << look.lightInk;
    }
    SaveScreenshot(window, "system-colours-dark-main.bmp");
}

// Wine's SetSysColors draws every window again by itself; Windows leaves it to each program,
// and its common controls hear of the change only from their top-level window.
int g_colourChangesHeard = 0;
WNDPROC g_listProc = nullptr;
LRESULT CALLBACK CountingListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SYSCOLORCHANGE) ++g_colourChangesHeard;
    return CallWindowProcA(g_listProc, hwnd, msg, wParam, lParam);
}

TEST_F(SystemColoursTest, AColourChangeReachesTheControlsAndDrawsTheFormAgain) {
    auto form = toolkit.CreateForm(MainLayout(), events);
    form->Show();
    HWND window = reinterpret_cast<HWND>(form->Handle());
    HWND list = reinterpret_cast<HWND>(form->ControlHandle(MainControl::lbxDatabases));
    ASSERT_TRUE(PumpUntil([&] { return !GetUpdateRect(window, nullptr, FALSE); }, 3000));
    g_colourChangesHeard = 0;
    g_listProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingListProc)));

    SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(g_colourChangesHeard, 1);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE)) << "the form is not drawn again";
    EXPECT_TRUE(GetUpdateRect(list, nullptr, FALSE)) << "the list is not drawn again";
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
}

TEST_F(SystemColoursTest, TheAboutBoxKeepsItsOwnColoursOnTheDarkFace) {
    const std::string caption = "About";
    auto form = toolkit.CreateForm(AboutLayout(caption), events);
    form->SetCaption(AboutControl::lblTitle, "Quorlin");
    form->SetCaption(AboutControl::lblVersion, "Version 2.0.7");
    ShowThenDarken(*form);
    if (HasFatalFailure()) return;
    HWND window = reinterpret_cast<HWND>(form->Handle());
    HWND version = reinterpret_cast<HWND>(form->ControlHandle(AboutControl::lblVersion));
    EXPECT_TRUE(PumpUntil([&] { return LightOnDark(window) && LightOnDark(version); }, 3000))
        << "dark share " << LookOf(window).darkShare;
    HWND title = reinterpret_cast<HWND>(form->ControlHandle(AboutControl::lblTitle));
    EXPECT_GT(LookOf(title, RGB(64, 64, 0)).exact, 20) << "the title lost its own colour";
    EXPECT_GT(LookOf(window, RGB(255, 255, 255)).exact, 200) << "the white line lost its colour";
    SaveScreenshot(window, "system-colours-dark-about.bmp");
}

}  // namespace
