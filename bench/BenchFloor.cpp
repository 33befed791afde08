// The yardsticks the program is measured against, made with plain Win32 calls.
//   bench_floor bare   one empty window with the main window's size and style
//   bench_floor full   the main window's controls, fonts, pop-up menu, tool tip and
//                      notification-area icon, and the list filled the shortest way: for each
//                      entry open its key, read Name and Desc with RegQueryValueExA, close it
//                      and add the line with LB_ADDSTRING
// The window shows when everything is made; its close box ends the program.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "app/MainLayout.h"
#include "platform/ResourceIds.h"
#include "platform/Twips.h"
#include "platform/win32/Win32Controls.h"

namespace {

constexpr char BareClass[] = "QuorlinBenchBare";
constexpr char FullClass[] = "QuorlinBenchFloor";
constexpr UINT TrayCallback = WM_MOUSEMOVE;

NOTIFYICONDATAA tray{};
HMENU popup = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        if (tray.cbSize) Shell_NotifyIconA(NIM_DELETE, &tray);
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string Text(HKEY key, const char* name) {
    char buffer[1024];
    DWORD size = sizeof buffer - 1, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != 0)
        return {};
    buffer[size] = '\0';
    return buffer;
}

int EntryCount() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Torvane\\AppInfo", 0, KEY_READ, &key)) return 0;
    const int count = std::atoi(Text(key, "mdbCount").c_str());
    RegCloseKey(key);
    return count;
}

void FillList(HWND list) {
    const int count = EntryCount();
    for (int i = 0; i < count; ++i) {
        const std::string path = "SOFTWARE\\Torvane\\FilePaths\\mdb" + std::to_string(i);
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key)) continue;
        const std::string line = Text(key, "Desc") + " (" + Text(key, "Name") + ")";
        RegCloseKey(key);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

HFONT MakeFont(const char* face, double points, int dpi) {
    const BYTE charset = std::string(face) == "Wingdings" ? SYMBOL_CHARSET : DEFAULT_CHARSET;
    return CreateFontA(-RoundHalfEven(points * dpi / 72.0), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

void MakeControls(HWND window, HINSTANCE instance, double twipsPerPixel, int dpi, HICON icon) {
    const FormSpec& form = MainLayout();
    HFONT formFont = MakeFont("MS Shell Dlg", 8, dpi);
    HWND tips = nullptr, list = nullptr;
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const ControlSpec& c = form.controls[i];
        if (c.kind == ControlKind::Menu) {
            popup = CreatePopupMenu();
            continue;
        }
        if (c.kind == ControlKind::MenuItem) {
            AppendMenuA(popup, MF_STRING, 100 + i, c.caption);
            continue;
        }
        const ControlWindow w = WindowFor(c);
        if (!w.className) continue;
        const POINT at = ContainerOffset(form, c);
        HWND hwnd = CreateWindowExA(0, w.className, c.caption, w.style,
                                    TwipsToPixels(at.x + c.left, twipsPerPixel),
                                    TwipsToPixels(at.y + c.top, twipsPerPixel),
                                    TwipsToPixels(c.width, twipsPerPixel),
                                    TwipsToPixels(c.height, twipsPerPixel), window,
                                    reinterpret_cast<HMENU>(100 + i), instance, nullptr);
        HFONT font = *c.fontName ? MakeFont(c.fontName, c.fontSize, dpi) : formFont;
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c.kind == ControlKind::ListBox) list = hwnd;
        if (*c.toolTip) {
            tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   window, nullptr, instance, nullptr);
            TTTOOLINFOA tool{};
            tool.cbSize = TTTOOLINFOA_V2_SIZE;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = window;
            tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
            tool.lpszText = const_cast<char*>(c.toolTip);
            SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    tray.cbSize = sizeof tray;
    tray.hWnd = window;
    tray.uID = 1;
    tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    tray.uCallbackMessage = TrayCallback;
    tray.hIcon = icon;
    lstrcpyA(tray.szTip, "Quorlin");
    Shell_NotifyIconA(NIM_ADD, &tray);
    if (list) FillList(list);
}

}  // namespace

int main(int argc, char** argv) {
    const bool full = argc > 1 && std::string(argv[1]) == "full";
    HINSTANCE instance = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);

    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const double twipsPerPixel = 1440.0 / dpi;

    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(ResourceId::AppIcon));
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = full ? FullClass : BareClass;
    RegisterClassExA(&wc);

    const FormSpec& form = MainLayout();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer{0, 0, TwipsToPixels(form.clientWidth, twipsPerPixel),
               TwipsToPixels(form.clientHeight, twipsPerPixel)};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    HWND window = CreateWindowExA(0, wc.lpszClassName, form.caption.c_str(), style,
                                  work.left + (work.right - work.left - width) / 2,
                                  work.top + (work.bottom - work.top - height) / 2, width, height,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    if (full) MakeControls(window, instance, twipsPerPixel, dpi, icon);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
