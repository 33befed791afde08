/*
 * Reads and works another process's windows through window messages, and judges what only the eye
 * could tell by comparing pictures. Screen copies and locally drawn icons both pass through Draw,
 * so they come back as Pixels in one format and can be compared value by value. The icon check and
 * the screenshot raise the window before they capture, because the copy is taken from the screen
 * itself. Limits on waiting are stretched by TestTime::Scaled.
 */
#include "WindowDriver.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "support/TestTime.h"

const char* ToString(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::None: return "None";
    case BoxIcon::Stop: return "Stop";
    case BoxIcon::Question: return "Question";
    case BoxIcon::Exclamation: return "Exclamation";
    case BoxIcon::Information: return "Information";
    case BoxIcon::Unknown: break;
    }
    return "Unknown";
}

namespace {

// The pixels of a screen area, 32 bits each, top row first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<DWORD> bits;
};

// The sign of the height sets the row order: positive means bottom row first, as SaveScreenshot
// writes it, negative means top row first, as ReadBits asks for it.
BITMAPINFOHEADER Header(int width, int height, WORD bitsPerPixel) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(h);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitsPerPixel;
    h.biCompression = BI_RGB;
    return h;
}

// Reads a bitmap back as 32-bit pixels (BGR in memory; the fourth byte is cleared).
Pixels ReadBits(HDC dc, HBITMAP bitmap, int width, int height) {
    Pixels p{width, height, std::vector<DWORD>(size_t(width) * height)};
    BITMAPINFO bi{};
    bi.bmiHeader = Header(width, -height, 32);  // top row first
    GetDIBits(dc, bitmap, 0, height, p.bits.data(), &bi, DIB_RGB_COLORS);
    // GDI gives the fourth byte no meaning, so leftovers there could make two equal pictures
    // compare as different.
    for (auto& px : p.bits) px &= 0xFFFFFF;
    return p;
}

// Draws into a fresh bitmap the size of the screen area and returns its pixels.
template <typename Paint>
Pixels Draw(int width, int height, Paint paint) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen's context, since a new memory context holds only a monochrome bitmap
    // and a bitmap made to match it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(mem, bitmap);
    paint(mem, screen);
    // The bitmap must be out of the context before GetDIBits reads it, and DeleteObject cannot
    // delete it while it is selected.
    SelectObject(mem, old);
    Pixels p = ReadBits(mem, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return p;
}

Pixels Capture(const RECT& r) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    return Draw(width, height, [&](HDC mem, HDC screen) {
        BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    });
}

// The system icon as a message box shows it, on the given background pixel.
Pixels Render(LPCSTR id, int width, int height, DWORD background) {
    return Draw(width, height, [&](HDC mem, HDC) {
        // A pixel holds red in bits 16 to 23, while a COLORREF holds it in the low byte, so
        // 0xF0C080 has to be taken apart into RGB(0xF0, 0xC0, 0x80).
        HBRUSH brush = CreateSolidBrush(
            RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
        RECT all{0, 0, width, height};
        FillRect(mem, &all, brush);
        DeleteObject(brush);
        DrawIconEx(mem, 0, 0, LoadIconA(nullptr, id), 0, 0, 0, nullptr,
                   DI_NORMAL | DI_DEFAULTSIZE);
    });
}

// Other programs' windows may share the display; the picture is taken of ours on top.
void Raise(HWND window) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Takes the top left pixel as the background, which relies on the icon leaving that corner free.
// Every pixel must match, so an icon that is half painted or partly covered gives Unknown, which
// ReadMessageBoxIcon takes as a reason to try again.
BoxIcon Classify(const Pixels& shown) {
    if (shown.bits.empty()) return BoxIcon::Unknown;
    const struct {
        LPCSTR id;
        BoxIcon icon;
    } candidates[] = {{IDI_HAND, BoxIcon::Stop},
                      {IDI_QUESTION, BoxIcon::Question},
                      {IDI_EXCLAMATION, BoxIcon::Exclamation},
                      {IDI_ASTERISK, BoxIcon::Information}};
    for (const auto& c : candidates) {
        if (Render(c.id, shown.width, shown.height, shown.bits[0]).bits == shown.bits) {
            return c.icon;
        }
    }
    return BoxIcon::Unknown;
}

}  // namespace

namespace WindowDriver {

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. A
// slow condition can overrun the deadline, as it is never interrupted.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + TestTime::Scaled(timeoutMs);
    while (!condition()) {
        if (GetTickCount64() > deadline) return false;
        Sleep(5);
    }
    return true;
}

std::string Text(HWND window) {
    std::string text(size_t(GetWindowTextLengthA(window)) + 1, '\0');
    // The extra character is room for the terminating NUL, which the returned count leaves out:
    // "Save" is read into 5 characters and cut back to 4.
    text.resize(size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

std::string ClassName(HWND window) {
    char buffer[256] = "";
    GetClassNameA(window, buffer, sizeof(buffer));
    return buffer;
}

std::vector<HWND> Children(HWND parent, const char* className) {
    std::vector<HWND> found;
    for (HWND child = FindWindowExA(parent, nullptr, className, nullptr); child;
         child = FindWindowExA(parent, child, className, nullptr)) {
        found.push_back(child);
    }
    return found;
}

HWND FindChild(HWND parent, const char* className, const char* caption) {
    return FindWindowExA(parent, nullptr, className, caption);
}

MessageBoxView ReadMessageBox(HWND box) {
    MessageBoxView view;
    view.title = Text(box);
    // The message is the static control with id 0xFFFF.
    std::string text(size_t(GetWindowTextLengthA(GetDlgItem(box, 0xFFFF))) + 1, '\0');
    text.resize(GetDlgItemTextA(box, 0xFFFF, text.data(), int(text.size())));
    view.text = text;
    for (HWND button : Children(box, "Button")) {
        if (IsWindowVisible(button)) view.buttons.push_back(GetDlgCtrlID(button));
    }
    std::sort(view.buttons.begin(), view.buttons.end());
    return view;
}

BoxIcon ReadMessageBoxIcon(HWND box) {
    HWND iconControl = nullptr;
    for (HWND s : Children(box, "Static")) {
        // The type is a number in the low bits, not a set of flags: SS_ICON is 3 and shares bits
        // with SS_CENTER (1) and SS_RIGHT (2), so it is masked out and compared whole.
        if ((GetWindowLongA(s, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(s)) {
            iconControl = s;
        }
    }
    if (!iconControl) return BoxIcon::None;

    RECT r;
    GetWindowRect(iconControl, &r);
    const ULONGLONG deadline = GetTickCount64() + TestTime::Scaled(2000);
    BoxIcon icon = BoxIcon::Unknown;
    // Raised anew on each round, as another window may have come on top since the last picture. If
    // nothing matches by the deadline, the answer stays Unknown.
    while (icon == BoxIcon::Unknown && GetTickCount64() < deadline) {
        Raise(box);
        icon = Classify(Capture(r));
        if (icon == BoxIcon::Unknown) Sleep(50);
    }
    return icon;
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stays 0 when the send times out, so callers cannot tell that from a real answer of 0.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, TestTime::Scaled(kTimeoutMs), &result);
    return static_cast<LRESULT>(result);
}

std::wstring ListText(HWND list, int index, UINT lengthMessage, UINT textMessage) {
    // The text message writes the whole line and is told no buffer size, and the line can
    // change between the two messages (the program reloads its list when the registry
    // changes), so the buffer has room for far more than any line these tests make.
    constexpr size_t kRoom = 32768;
    const LRESULT length = Send(list, lengthMessage, WPARAM(index), 0);
    if (length < 0) return L"";
    std::wstring text(std::max(size_t(length) + 1, kRoom), L'\0');
    const LRESULT got =
        Send(list, textMessage, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    // An error answer (-1) becomes an empty line, and a count beyond the buffer is cut to its
    // size.
    text.resize(size_t(std::clamp<LRESULT>(got, 0, LRESULT(text.size()))));
    return text;
}

std::vector<std::string> ListLines(HWND list) {
    std::vector<std::string> lines;
    const LRESULT count = Send(list, LB_GETCOUNT, 0, 0);
    // An error count of -1 runs no rounds and gives an empty list.
    for (LRESULT i = 0; i < count; ++i) {
        const std::wstring wide = ListText(list, int(i));
        std::string line(wide.size() * 2 + 1, '\0');
        const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), line.data(),
                                          int(line.size()), nullptr, nullptr);
        // A failed conversion returns 0 and still adds an empty line, so positions here match the
        // list's indexes.
        line.resize(size_t(std::max(n, 0)));
        lines.push_back(line);
    }
    return lines;
}

void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

bool MouseClick(HWND button) {
    // Make sure the click would land on the button, not on another program's window.
    HWND root = GetAncestor(button, GA_ROOT);
    Raise(root);
    SetForegroundWindow(root);
    RECT r;
    GetWindowRect(button, &r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (WindowFromPoint(centre) != button) return false;

    // The cursor moves a moment after SetCursorPos; a click sent before lands where it was.
    SetCursorPos(centre.x, centre.y);
    if (!WaitUntil(
            [&] {
                POINT at;
                return GetCursorPos(&at) && at.x == centre.x && at.y == centre.y;
            },
            2000)) {
        return false;
    }
    // Press and release are sent separately, so that the button can be seen pressed in between.
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &input[0], sizeof(INPUT));
    const bool pressed =
        WaitUntil([&] { return (Send(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }, 2000);
    // Sent even when the press was never seen, or the left button would stay down for whatever
    // follows.
    SendInput(1, &input[1], sizeof(INPUT));
    return pressed;
}

bool SaveScreenshot(HWND window, const std::string& path) {
    RECT r;
    if (!GetWindowRect(window, &r)) return false;
    Raise(window);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(200);  // the repaint happens in the other process
    const int width = r.right - r.left, height = r.bottom - r.top;
    const Pixels p = Capture(r);

    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (15 + 3)
    // & ~3 = 16.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info = Header(width, height, 24);
    info.biSizeImage = DWORD(stride) * height;
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;

    std::vector<unsigned char> rows(info.biSizeImage);
    for (int y = 0; y < height; ++y) {
        // With a height of 3, the top row (y = 0) goes to row 2 of the file, the last one.
        unsigned char* row = rows.data() + size_t(height - 1 - y) * stride;  // bottom-up
        for (int x = 0; x < width; ++x) {
            const DWORD px = p.bits[size_t(y) * width + x];
            row[x * 3] = px & 0xFF;
            row[x * 3 + 1] = (px >> 8) & 0xFF;
            row[x * 3 + 2] = (px >> 16) & 0xFF;
        }
    }
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out) return false;
    // Stops at the first short write, so true means that both headers and all rows were accepted.
    return std::fwrite(&file, sizeof(file), 1, out.get()) == 1 &&
           std::fwrite(&info, sizeof(info), 1, out.get()) == 1 &&
           std::fwrite(rows.data(), 1, rows.size(), out.get()) == rows.size();
}

}  // namespace WindowDriver
