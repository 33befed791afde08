#include "platform/win32/Win32InkCanvas.h"

#include <algorithm>

#include "platform/win32/Win32Text.h"

namespace {
constexpr DWORD White = 0xFFFFFF;
}  // namespace

Win32InkCanvas::~Win32InkCanvas() {
    if (m_dc) {
        SelectObject(m_dc, m_oldBitmap);
        DeleteDC(m_dc);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
}

// A picture at least that large; it only ever grows.
bool Win32InkCanvas::Fit(int width, int height) {
    if (m_dc && width <= m_width && height <= m_height) return true;
    width = std::max(width, m_width);
    height = std::max(height, m_height);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    HGDIOBJ old = SelectObject(m_dc, bitmap);
    if (m_bitmap) {
        DeleteObject(m_bitmap);
    } else {
        m_oldBitmap = old;
    }
    m_bitmap = bitmap;
    m_bits = static_cast<DWORD*>(bits);
    m_width = width;
    m_height = height;
    return true;
}

int Win32InkCanvas::InkEnd(HFONT font, const std::string& text, int x) {
    return InkEnd(font, std::wstring_view(WideText(text)), x);
}

int Win32InkCanvas::InkEnd(HFONT font, std::wstring_view wide, int x) {
    if (!m_dc) m_dc = CreateCompatibleDC(nullptr);
    if (!m_dc) return x;
    const HGDIOBJ oldFont = SelectObject(m_dc, font);
    SIZE size{};
    GetTextExtentPoint32W(m_dc, wide.data(), static_cast<int>(wide.size()), &size);
    // Room for glyphs that land wider than measured, too.
    const int width = x + size.cx + size.cx / 4 + 16, height = std::max(1L, size.cy);
    int end = x + size.cx;
    if (Fit(width, height)) {
        RECT all{0, 0, width, height};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(m_dc, RGB(0, 0, 0));
        SetBkMode(m_dc, TRANSPARENT);
        ExtTextOutW(m_dc, x, 0, 0, nullptr, wide.data(), static_cast<UINT>(wide.size()), nullptr);
        GdiFlush();
        end = x;
        for (int column = width - 1; column >= x && end == x; --column)
            for (int row = 0; row < height; ++row)
                if ((m_bits[static_cast<std::size_t>(row) * m_width + column] & White) != White) {
                    end = column + 1;
                    break;
                }
    }
    SelectObject(m_dc, oldFont);
    return end;
}
