// The About dialog of the real program: what it shows and where, how it closes, that the main
// window waits for it, and System Info on a machine set up each way the tool can be found.
// The tool is a copy of the recorder, which notes how it was started.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedBox.h"
#include "MainWindow.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "RunningTest.h"
#include "TestFolder.h"
#include "WindowDriver.h"
#include "Wow64.h"
#include "XMouse.h"
#include "support/ScreenPixels.h"

namespace {

const std::string kFolder = "C:\\quorlin-about-e2e";
const std::string kRuns = kFolder + "\\runs.log";
const std::string kTool = kFolder + "\\tool\\info.exe";
const std::string kToolFolder = kFolder + "\\located";
const std::string kLocatedTool = kToolFolder + "\\MSINFO32.EXE";

const std::string kInfoKey = "HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocationKey = "HKLM\\SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string kDesktopKey = "HKCU\\Control Panel\\Desktop";

const std::string kDescription =
    "A Quorlin utility that allows the users to start multiple databases (and other "
    "applications)  from one screen.";
const std::string kDisclaimer = "Copyright (C) 2026 Torvane\r\nQuorlin is a trademark of Torvane";
// Its icon is checked apart: see ShowsAnIcon.
const ExpectedBox kUnavailable{"Quorlin", "System Information Is Unavailable At This Time", {IDOK},
                               std::nullopt};

std::string SystemTool() {
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\msinfo32.exe";
}

std::vector<std::string> RecordedRuns() {
    std::ifstream file(kRuns, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Twips as the program turns them into pixels at this screen's DPI (96 here: exact).
int Pixels(int twips) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(twips, dpi, 1440);
}

// The child of that class whose top left corner lies at that place in twips.
HWND ChildAt(HWND dialog, const char* className, int leftTwips, int topTwips) {
    for (HWND child : WindowDriver::Children(dialog, className)) {
        POINT at{0, 0};
        MapWindowPoints(child, dialog, &at, 1);
        if (at.x == Pixels(leftTwips) && at.y == Pixels(topTwips)) return child;
    }
    return nullptr;
}

// The program's own icon (resource 1 of its file) as a picture box on a dialog shows it.
std::vector<DWORD> ProgramIcon(int width, int height) {
    HMODULE exe = LoadLibraryExA(QuorlinProcess::ExePath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE);
    HICON icon = exe ? LoadIconA(exe, MAKEINTRESOURCEA(1)) : nullptr;
    std::vector<DWORD> pixels;
    if (icon) {
        pixels = PaintedPixels(width, height, [&](HDC memory) {
            RECT all{0, 0, width, height};
            FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
            DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
        });
    }
    if (exe) FreeLibrary(exe);
    return pixels;
}

// Wine keeps an icon control in a box without an icon, empty.
bool ShowsAnIcon(HWND box) {
    for (HWND s : WindowDriver::Children(box, "Static"))
        if ((GetWindowLongA(s, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(s) &&
            WindowDriver::Send(s, STM_GETICON, 0, 0) != 0)
            return true;
    return false;
}

void PressKey(HWND window, WORD key) {
    SetForegroundWindow(window);
    WindowDriver::WaitUntil([&] { return GetForegroundWindow() == window; }, 2000);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

class AboutTest : public RunningTest {
public:
    static void SetUpTestSuite() {
        const std::string recorder = DriverOption("--recorder=");
        ASSERT_FALSE(recorder.empty()) << "no --recorder=PATH given";
        for (const std::string& folder : {kFolder, kFolder + "\\tool", kToolFolder})
            CreateDirectoryA(folder.c_str(), nullptr);
        for (const std::string& copy : {kTool, kLocatedTool})
            ASSERT_TRUE(CopyFileA(recorder.c_str(), copy.c_str(), FALSE))
                << copy << " (error " << GetLastError() << ")";
        // Passed on to the program and from it to everything it starts.
        SetEnvironmentVariableA("QUORLIN_E2E_RUNS", kRuns.c_str());
    }
    static void TearDownTestSuite() { DeleteTree(kFolder); }

protected:
    void SetUp() override {
        RunningTest::SetUp();
        DeleteFileA(kRuns.c_str());
        ClearToolValues();
    }
    void TearDown() override {
        RunningTest::TearDown();
        ClearToolValues();
    }
    // A fresh machine has the first key, without values, and not the second.
    static void ClearToolValues() {
        RegTool::Run({"delete", kInfoKey, "/v", "PATH", "/f"});
        RegTool::Delete(kLocationKey);
    }

    // Presses About and waits for the dialog.
    HWND OpenAbout() {
        MainWindow::ClickButton(mainWindow, "&About");
        return quorlin->WaitForWindow("QuorlinAbout");
    }

    void ExpectTexts(HWND about) {
        EXPECT_EQ(WindowDriver::Text(about), "About Quorlin");
        const struct {
            const char* control;
            int left, top;
            std::string text;
        } labels[] = {
            {"lblTitle", 1050, 240, "Quorlin"},
            {"lblVersion", 1050, 780, "Version 2.0.7"},
            {"lblDescription", 1050, 1125, kDescription},
            {"Label1", 1050, 1950, "Torvane"},
            {"Label2", 1050, 2175, "www.torvane.example"},
            {"lblDisclaimer", 255, 2625, kDisclaimer},
        };
        for (const auto& l : labels) {
            HWND label = ChildAt(about, "Static", l.left, l.top);
            ASSERT_NE(label, nullptr) << "no " << l.control;
            EXPECT_EQ(WindowDriver::Text(label), l.text) << l.control;
        }
        // The main window's icon, in the picture box and as the dialog's own.
        HWND picture = ChildAt(about, "Static", 240, 225);
        ASSERT_NE(picture, nullptr) << "no picIcon";
        // Wine answers WM_GETICON from another process with 0, so the picture is compared.
        RECT place;
        GetWindowRect(picture, &place);
        const std::vector<DWORD> expected = ProgramIcon(place.right - place.left,
                                                        place.bottom - place.top);
        EXPECT_TRUE(WindowDriver::WaitUntil([&] { return ScreenPixels(place) == expected; }, 2000))
            << "picIcon does not show the program's icon";
    }

    bool WaitUntilClosed(HWND about) {
        return WindowDriver::WaitUntil([&] { return !IsWindow(about); }) &&
               WindowDriver::WaitUntil([&] { return IsWindowEnabled(mainWindow) != FALSE; });
    }

    void SaveScreenshot(HWND about, const char* name) {
        if (const char* artifacts = std::getenv("QUORLIN_ARTIFACTS")) {
            const std::string path = std::string("Z:") + artifacts + "/" + name;
            EXPECT_TRUE(WindowDriver::SaveScreenshot(about, path)) << path;
        }
    }
};

TEST_F(AboutTest, ShowsItsTextsAndIconOverTheWaitingMainWindowAndEnterClosesIt) {
    Start({});
    if (HasFatalFailure()) return;
    HWND about = OpenAbout();
    ASSERT_NE(about, nullptr) << quorlin->DescribeWindows();
    ExpectTexts(about);

    // A fixed dialog frame without minimise and maximise buttons, owned by the main window
    // (so not in the taskbar), the client area 5730 x 3555 twips, centred over the owner.
    const LONG style = GetWindowLongA(about, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(about, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(about, GW_OWNER), mainWindow);
    RECT client;
    GetClientRect(about, &client);
    EXPECT_EQ(client.right, Pixels(5730));
    EXPECT_EQ(client.bottom, Pixels(3555));
    RECT outer, owner;
    GetWindowRect(about, &outer);
    GetWindowRect(mainWindow, &owner);
    EXPECT_NEAR(outer.left + outer.right, owner.left + owner.right, 1) << "not centred";
    EXPECT_NEAR(outer.top + outer.bottom, owner.top + owner.bottom, 1) << "not centred";

    // The two buttons; OK is the default one.
    HWND ok = ChildAt(about, "Button", 4245, 2625);
    HWND sysInfo = ChildAt(about, "Button", 4260, 3075);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(sysInfo, nullptr);
    EXPECT_EQ(WindowDriver::Text(ok), "OK");
    EXPECT_EQ(WindowDriver::Text(sysInfo), "&System Info...");
    EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    RECT okPlace;
    GetWindowRect(ok, &okPlace);
    EXPECT_EQ(okPlace.right - okPlace.left, Pixels(1260));
    EXPECT_EQ(okPlace.bottom - okPlace.top, Pixels(345));
    SaveScreenshot(about, "about-96dpi.bmp");

    // A real click on Exit does nothing while the dialog is up (moved aside to uncover it).
    EXPECT_FALSE(IsWindowEnabled(mainWindow));
    SetWindowPos(about, nullptr, GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left), 0, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND exit = WindowDriver::FindChild(mainWindow, "Button", "E&xit");
    ASSERT_NE(exit, nullptr);
    RECT exitPlace;
    GetWindowRect(exit, &exitPlace);
    ASSERT_TRUE(XMouse::Click(mainWindow,
                              {(exitPlace.left + exitPlace.right) / 2,
                               (exitPlace.top + exitPlace.bottom) / 2},
                              XMouse::Left));
    Sleep(300);
    EXPECT_TRUE(quorlin->Running());
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    EXPECT_TRUE(IsWindowVisible(about)) << quorlin->DescribeWindows();

    PressKey(about, VK_RETURN);
    EXPECT_TRUE(WaitUntilClosed(about)) << quorlin->DescribeWindows();
    EXPECT_TRUE(quorlin->Running());
    EXPECT_EQ(quorlin->WaitForStartedProgram(0), "");
}

TEST_F(AboutTest, EscClosesItAndTheNextShowingFillsTheTextsAgain) {
    Start({});
    if (HasFatalFailure()) return;
    HWND about = OpenAbout();
    ASSERT_NE(about, nullptr) << quorlin->DescribeWindows();
    PressKey(about, VK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed(about)) << quorlin->DescribeWindows();

    about = OpenAbout();
    ASSERT_NE(about, nullptr) << quorlin->DescribeWindows();
    ExpectTexts(about);
    WindowDriver::Click(WindowDriver::FindChild(about, "Button", "OK"));
    EXPECT_TRUE(WaitUntilClosed(about)) << quorlin->DescribeWindows();
    EXPECT_TRUE(quorlin->Running());
}

// One way of setting the machine up for System Info, and what the button then does.
struct SysInfoCase {
    const char* name;
    std::function<void()> setUp;
    std::function<std::string()> started;  // the program that starts; "" for the message
    bool recorded;                         // the program is the recorder
    bool hideSystemTool = false;
};

void PrintTo(const SysInfoCase& c, std::ostream* os) { *os << c.name; }

// The size of the PATH value's data, as the program's own read sees it.
DWORD PathValueSize() {
    HKEY key = nullptr;
    DWORD size = MAXDWORD;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInfoKey.substr(5).c_str(), 0, KEY_READ, &key) == 0) {
        RegQueryValueExA(key, "PATH", nullptr, nullptr, nullptr, &size);
        RegCloseKey(key);
    }
    return size;
}

void SetPath(const std::string& path) { RegTool::Add(kInfoKey, "PATH", "REG_SZ", path); }
void SetLocation(const std::string& folder) {
    RegTool::Add(kLocationKey, "MSINFO", "REG_SZ", folder);
}

class SysInfoTest : public AboutTest, public testing::WithParamInterface<SysInfoCase> {
protected:
    void TearDown() override {
        AboutTest::TearDown();
        MoveFileA(HiddenSystemTool().c_str(), SystemTool().c_str());
    }
    static std::string HiddenSystemTool() { return SystemTool() + ".away"; }
};

TEST_P(SysInfoTest, StartsTheToolItFindsOrSaysItIsUnavailable) {
    const SysInfoCase& c = GetParam();
    c.setUp();
    if (c.hideSystemTool) {
        ASSERT_TRUE(MoveFileA(SystemTool().c_str(), HiddenSystemTool().c_str()))
            << "error " << GetLastError();
    }
    Start({});
    if (HasFatalFailure()) return;
    HWND about = OpenAbout();
    ASSERT_NE(about, nullptr) << quorlin->DescribeWindows();
    WindowDriver::Click(WindowDriver::FindChild(about, "Button", "&System Info..."));

    const std::string program = c.started();
    if (program.empty()) {
        HWND box = quorlin->WaitForMessageBox();
        ASSERT_NE(box, nullptr) << quorlin->DescribeWindows();
        ExpectMessageBox(box, kUnavailable);
        EXPECT_FALSE(ShowsAnIcon(box));
        EXPECT_TRUE(quorlin->Answer(box, IDOK));
        EXPECT_EQ(quorlin->WaitForStartedProgram(0), "");
        EXPECT_TRUE(IsWindowVisible(about)) << "the dialog closed";
    } else {
        const std::string started = quorlin->WaitForStartedProgram(WindowDriver::kTimeoutMs);
        EXPECT_EQ(_stricmp(started.c_str(), program.c_str()), 0) << "started: " << started;
        if (c.recorded) {
            // A normal window (1), started by its full path.
            WindowDriver::WaitUntil([] { return !RecordedRuns().empty(); });
            EXPECT_EQ(RecordedRuns(), std::vector<std::string>{"1 \"" + program + "\""});
        }
        EXPECT_EQ(quorlin->VisibleWindow("#32770"), nullptr) << quorlin->DescribeWindows();
    }
    EXPECT_TRUE(quorlin->Running());
}

INSTANTIATE_TEST_SUITE_P(
    Machines, SysInfoTest,
    testing::Values(
        SysInfoCase{"RegisteredPath", [] { SetPath(kTool); }, [] { return kTool; }, true},
        SysInfoCase{"RegisteredFolder", [] { SetLocation(kToolFolder); },
                    [] { return kLocatedTool; }, true},
        // The first value decides: its missing file is not made up for by the second.
        SysInfoCase{"RegisteredPathMissing",
                    [] {
                        SetPath(kFolder + "\\missing.exe");
                        SetLocation(kToolFolder);
                    },
                    [] { return std::string(); }, false},
        SysInfoCase{"SystemDirectory", [] {}, [] { return Wow64::ImagePath(SystemTool()); },
                    false},
        SysInfoCase{"Nowhere", [] {}, [] { return std::string(); }, false, true},
        SysInfoCase{"ZeroLengthPath",
                    [] {
                        RegTool::Add(kInfoKey, "PATH", "REG_BINARY", "");
                        EXPECT_EQ(PathValueSize(), 0u);
                        SetLocation(kToolFolder);
                    },
                    [] { return std::string(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// At 144 DPI every text of the dialog must still be whole; the screenshot shows it.
TEST_F(AboutTest, KeepsAScreenshotAt144Dpi) {
    RegTool::Add(kDesktopKey, "LogPixels", "REG_DWORD", "144");
    Start({});
    HWND about = HasFatalFailure() ? nullptr : OpenAbout();
    if (about) SaveScreenshot(about, "about-144dpi.bmp");
    RegTool::Run({"delete", kDesktopKey, "/v", "LogPixels", "/f"});
    ASSERT_NE(about, nullptr);
}

}  // namespace
