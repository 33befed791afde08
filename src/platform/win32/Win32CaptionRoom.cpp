#include "platform/win32/Win32CaptionRoom.h"

#include <cmath>
#include <memory>

#include "platform/Twips.h"
#include "platform/win32/Win32Font.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32InkCanvas.h"

namespace {

// Room around a button's caption inside its raised edge, at 96 dots per inch.
constexpr int ButtonPadding = 1;

int ToTwips(int pixels, double twipsPerPixel) {
    // Whole twips that convert back to at least those pixels.
    return static_cast<int>(std::ceil(pixels * twipsPerPixel - 1e-6));
}

// The caption as it is drawn: an access key's "&" is not shown, "&&" shows one.
std::wstring Drawn(const std::wstring& caption) {
    std::wstring shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

class CaptionMeter {
public:
    explicit CaptionMeter(const Win32Display& display)
        : m_display(display), m_dc(CreateCompatibleDC(nullptr)),
          m_formFont(FormFontName, FormFontPoints, display.pixelsPerInchY) {}
    ~CaptionMeter() { DeleteDC(m_dc); }
    CaptionMeter(const CaptionMeter&) = delete;
    CaptionMeter& operator=(const CaptionMeter&) = delete;

    CaptionRoom Measure(const ControlSpec& c, const std::wstring& text) {
        if (text.empty()) return {};
        const std::unique_ptr<Win32Font> own = OwnFontOf(c, m_display.pixelsPerInchY);
        const HFONT font = own ? own->Handle() : m_formFont.Handle();
        SelectedObject selected(m_dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_dc, &metrics);
        const double tx = m_display.twipsPerPixelX, ty = m_display.twipsPerPixelY;
        const int edge = GetSystemMetrics(SM_CXEDGE);
        switch (c.kind) {
        case ControlKind::Label: {
            // A label as tall as two lines wraps its caption at its width (a word wider than
            // that sticks out); a lower one shows it on one line.
            const int width = TwipsToPixels(c.width, tx);
            if (TwipsToPixels(c.height, ty) >= 2 * metrics.tmHeight) {
                const SIZE wrapped = Extent(text, DT_WORDBREAK | DT_EXPANDTABS, width);
                return {ToTwips(wrapped.cx, tx), ToTwips(wrapped.cy, ty)};
            }
            return {ToTwips(OneLine(font, text, DT_EXPANDTABS), tx), 0};
        }
        case ControlKind::CommandButton: {
            const int padding = MulDiv(ButtonPadding, m_display.pixelsPerInchY, 96);
            // The caption is centred by its measure: glyphs that land wider than measured
            // reach that much further past the middle.
            const int measured = Extent(text, DT_SINGLELINE).cx;
            const int drawn = OneLine(font, text);
            return {ToTwips(drawn + (drawn - measured) + 2 * (edge + padding), tx), 0};
        }
        case ControlKind::CheckBox: {
            // The box, the gap of half a character's width after it, the caption.
            const int box = GetSystemMetrics(SM_CXMENUCHECK);
            return {ToTwips(box + metrics.tmAveCharWidth / 2 + OneLine(font, text) + edge, tx), 0};
        }
        case ControlKind::Frame:
            // The caption sits in the top border, set in from both corners by a line's height.
            return {ToTwips(OneLine(font, text) + 2 * metrics.tmHeight, tx), 0};
        default:
            return {};
        }
    }

private:
    // A caption on one line: as wide as the text measures, or as its glyphs land where they
    // land wider (Wine draws some text wider or narrower than it measures it).
    int OneLine(HFONT font, const std::wstring& text, UINT flags = 0) {
        const int measured = Extent(text, DT_SINGLELINE | flags).cx;
        const int inked = m_ink.InkEnd(font, std::wstring_view(Drawn(text)), 0);
        SelectObject(m_dc, font);
        return std::max(measured, inked);
    }

    SIZE Extent(const std::wstring& text, UINT flags, int width = 0) {
        RECT r{0, 0, width, 0};
        DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | flags);
        return {r.right - r.left, r.bottom - r.top};
    }

    const Win32Display& m_display;
    HDC m_dc;
    Win32Font m_formFont;
    Win32InkCanvas m_ink;
};

}  // namespace

FormSpec FitToCaptions(const FormSpec& table, const Win32Display& display,
                       const CaptionText& textOf) {
    CaptionMeter meter(display);
    return FitCaptions(table, [&](const ControlSpec& c) { return meter.Measure(c, textOf(c)); });
}
