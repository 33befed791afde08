#include "platform/portable/HeadlessForm.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/AccessibleName.h"
#include "platform/Twips.h"

HeadlessForm::HeadlessForm(WindowHandle handle, ModalState& modal, const FormSpec& layout,
                           FormEvents& events, double twipsPerPixel)
    : m_spec(layout), m_events(events), m_lifetime(modal, events),
      m_twipsPerPixel(twipsPerPixel), m_handle(handle), m_icon(handle + 1),
      m_clientHeight(layout.clientHeight) {
    int firstTab = -1;
    for (const ControlSpec& c : m_spec.controls) {
        m_controls.emplace(c.name, Control{&c, c.caption, (c.flags & Ctl::Disabled) == 0, {}, -1, 0});
        (void)NamingLabel(m_spec, c);  // a label named that the table lacks is refused here too
        if (c.tabIndex >= 0 && (firstTab < 0 || c.tabIndex < firstTab)) {
            firstTab = c.tabIndex;
            m_focus = c.name;
        }
    }
}

HeadlessForm::Control& HeadlessForm::Find(const std::string& name) {
    auto it = m_controls.find(name);
    if (it == m_controls.end()) throw std::logic_error("no control named " + name);
    return it->second;
}

const HeadlessForm::Control& HeadlessForm::Find(const std::string& name) const {
    return const_cast<HeadlessForm*>(this)->Find(name);
}

bool HeadlessForm::Enabled(const std::string& control) const { return Find(control).enabled; }
void HeadlessForm::SetEnabled(const std::string& control, bool enabled) {
    Find(control).enabled = enabled;
    // A disabled control cannot keep the focus, and it goes to none of the form's controls.
    if (!enabled && m_focus == control) m_focus.clear();
}
std::string HeadlessForm::Caption(const std::string& control) const { return Find(control).caption; }
void HeadlessForm::SetCaption(const std::string& control, const std::string& caption) {
    Find(control).caption = caption;
}

std::string HeadlessForm::Text(const std::string& control) const {
    const Control& c = Find(control);
    // A list box's text is its selected line. The index needs no upper check because each list
    // method keeps it at -1 or within the lines.
    if (c.layout->kind == ControlKind::ListBox)
        return c.listIndex >= 0 ? c.items[static_cast<std::size_t>(c.listIndex)] : std::string();
    return c.caption;
}

void HeadlessForm::SetText(const std::string& control, const std::string& text) {
    Find(control).caption = text;
}
// Find is called only for its check: an unknown name throws before the focus moves.
void HeadlessForm::SetFocus(const std::string& control) { Find(control), m_focus = control; }

WindowHandle HeadlessForm::ControlHandle(const std::string& control) const {
    // One handle per line of the layout table.
    return m_handle + 0x1000 + static_cast<WindowHandle>(Find(control).layout - m_spec.controls.data());
}

std::intptr_t HeadlessForm::SendToControl(const std::string& control, unsigned msg,
                                        std::uintptr_t wParam, std::intptr_t /*lParam*/) {
    Control& c = Find(control);
    if (c.layout->kind == ControlKind::PictureBox && msg == StmGetIcon)
        return static_cast<std::intptr_t>(c.picture);
    if (c.layout->kind != ControlKind::ListBox) return 0;
    if (msg == Lb::GetHorizontalExtent) return c.horizontalExtent;
    // The extent is only stored for the matching get message, and setting it counts as no draw.
    if (msg == Lb::SetHorizontalExtent) c.horizontalExtent = static_cast<long>(wParam);
    return 0;
}

void HeadlessForm::PressKey(const std::string& control, int keyCode) {
    // This reference stays good while the handler runs, since the map gains and loses no controls
    // after construction.
    Control& c = Find(control);
    if (m_spec.style & FormStyle::KeyPreview) m_events.KeyDown(keyCode, 0);
    if (c.layout->kind != ControlKind::TextBox) return;
    // Key codes of digits and letters equal their ASCII codes, so 'A' (65) is added as 'a' (97).
    // Other keys leave the text alone.
    if (keyCode >= '0' && keyCode <= '9') c.caption += static_cast<char>(keyCode);
    if (keyCode >= 'A' && keyCode <= 'Z') c.caption += static_cast<char>(keyCode - 'A' + 'a');
}

void HeadlessForm::TypeCharacter(const std::string& control, const std::string& character,
                                 std::uint32_t time) {
    Control& c = Find(control);
    if ((m_spec.style & FormStyle::KeyPreview) && m_events.KeyPress(control, character, time))
        return;
    if (c.layout->kind == ControlKind::TextBox) c.caption += character;
}

void HeadlessForm::TypeText(const std::string& control, const std::string& text,
                            std::uint32_t time) {
    for (std::size_t at = 0, end; at < text.size(); at = end) {
        // A character is its lead byte and the continuation bytes (10xxxxxx) after it.
        end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        TypeCharacter(control, text.substr(at, end - at), time++);
    }
}

bool HeadlessForm::PopupMenu(const std::string& menu) {
    m_popups.push_back(menu);
    // The choice is cleared before Click runs, so it serves one menu only and the handler can open
    // another menu without choosing the same item again.
    const std::string chosen = std::exchange(m_nextMenuChoice, std::string());
    if (chosen.empty()) return false;
    m_events.Click(chosen);
    return true;
}

void HeadlessForm::ClickControl(const std::string& control) {
    Control& c = Find(control);
    const ControlKind kind = c.layout->kind;
    if (kind != ControlKind::CommandButton && kind != ControlKind::CheckBox)
        throw std::logic_error(control + " is neither a button nor a check box");
    if (!c.enabled) return;
    if (kind == ControlKind::CheckBox) c.checked = !c.checked;
    RaiseClick(m_events, *this, *c.layout);
}

void HeadlessForm::ListClear(const std::string& list) {
    Control& c = Find(list);
    c.items.clear();
    c.listIndex = -1;
    Changed(c);
}

void HeadlessForm::ListAddItem(const std::string& list, const std::string& line) {
    Control& c = Find(list);
    c.items.push_back(line);
    ++c.linesPutIn;
    Changed(c);
}

void HeadlessForm::ListInsertItem(const std::string& list, int index, const std::string& line) {
    Control& c = Find(list);
    // The index is clamped to the list: with three lines, -1 inserts at the front and 9 at the
    // end.
    const auto place =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), c.items.size());
    c.items.insert(c.items.begin() + static_cast<std::ptrdiff_t>(place), line);
    if (c.listIndex >= static_cast<int>(place)) ++c.listIndex;
    ++c.linesPutIn;
    Changed(c);
}

void HeadlessForm::ListRemoveItem(const std::string& list, int index) {
    Control& c = Find(list);
    // An index outside the list is ignored, with no draw and no line counted as taken out.
    if (index < 0 || index >= static_cast<int>(c.items.size())) return;
    c.items.erase(c.items.begin() + index);
    ++c.linesTakenOut;
    if (c.listIndex == index) c.listIndex = -1;
    else if (c.listIndex > index) --c.listIndex;
    Changed(c);
}

int HeadlessForm::ListCount(const std::string& list) const {
    return static_cast<int>(Find(list).items.size());
}

std::string HeadlessForm::ListItem(const std::string& list, int index) const {
    const Control& c = Find(list);
    if (index < 0 || index >= static_cast<int>(c.items.size())) return std::string();
    return c.items[static_cast<std::size_t>(index)];
}

int HeadlessForm::ListIndex(const std::string& list) const { return Find(list).listIndex; }

void HeadlessForm::SetListIndex(const std::string& list, int index) {
    Control& c = Find(list);
    // An index out of range clears the selection, and that counts as a change too.
    c.listIndex = (index >= 0 && index < static_cast<int>(c.items.size())) ? index : -1;
    Changed(c);
}

void HeadlessForm::HoldDrawing(const std::string& list) { ++Find(list).drawingHeld; }

void HeadlessForm::ReleaseDrawing(const std::string& list) {
    Control& c = Find(list);
    // Holds nest: after two holds the first release only lowers the count, and the second draws
    // once, whether or not the list changed. A release without a hold does nothing.
    if (c.drawingHeld == 0 || --c.drawingHeld > 0) return;
    if (m_visible) ++c.draws;
}

void HeadlessForm::Changed(Control& list) {
    if (m_visible && list.drawingHeld == 0) ++list.draws;
}

void HeadlessForm::SetWindowState(int state) {
    // Setting the state it already has raises no Resize. Otherwise the new state is stored first,
    // so the handler reads it.
    if (state == m_windowState) return;
    m_windowState = state;
    m_events.Resize();
}

void HeadlessForm::Open() {
    m_lifetime.Open();
    m_events.Load();
    // A close held back during Load is taken up here, before Show, so a form that it ends is not
    // shown afterwards.
    ReturnToLoop();
    if (!Unloaded()) Show();
}

int HeadlessForm::Height() const {
    return RoundHalfEven(m_clientHeight + FramePixels * m_twipsPerPixel);
}

void HeadlessForm::SetHeight(int twips) {
    m_clientHeight = RoundHalfEven(twips - FramePixels * m_twipsPerPixel);
}

void HeadlessForm::MoveToDensity(double twipsPerPixel) {
    // Stored before the event, so that a handler converting twips already uses the new density.
    m_twipsPerPixel = twipsPerPixel;
    m_events.DpiChanged();
}

void HeadlessForm::ReturnToLoop() {
    if (const auto held = m_lifetime.HeldCloseDue()) EndModal(*held);
}

void HeadlessForm::EndModal(ModalResult result) {
    // When the close is refused or put off, the form stays as it is. Callers must ask Unloaded()
    // rather than assume that it ended.
    if (!m_lifetime.Close(result)) return;
    m_lifetime.Ended();
    m_visible = false;
}

int HeadlessForm::ListLineWidth(const std::string& list, const std::string& line) const {
    static_cast<void>(Find(list));
    return TwipsToPixels(RoundHalfEven(TextWidth(line)), m_twipsPerPixel);
}

double HeadlessForm::TextWidth(const std::string& text) const {
    // The width is 90 twips a character, so "abcd" gives 360. The counter is mutable because
    // measuring is const.
    if (m_measuring == 0) ++m_measuredOutside;
    return static_cast<double>(text.size()) * CharWidthTwips;
}

void HeadlessForm::Listen(unsigned message, Senders from, MessageHeard heard) {
    // Each message has one listener at most: a new one replaces the old, and an empty function
    // removes it.
    if (heard)
        m_listeners[message] = {from, std::move(heard)};
    else
        m_listeners.erase(message);
}

bool HeadlessForm::Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    const auto it = m_listeners.find(message);
    if (it == m_listeners.end() || Unloaded()) return false;
    // A copy: the listener may replace or stop itself.
    const MessageHeard heard = it->second.heard;
    heard(wParam, lParam);
    return true;
}
