#include "platform/CaptionFit.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

bool HasPlace(ControlKind kind) {
    return kind != ControlKind::Menu && kind != ControlKind::MenuItem;
}

// One direction of the table: across (left and width) or down (top and height). A line's
// place is its two end points, so both of them move with it.
struct Axis {
    bool across;

    int Start(const ControlSpec& c) const {
        if (c.kind == ControlKind::Line)
            return across ? std::min(c.left, c.width) : std::min(c.top, c.height);
        return across ? c.left : c.top;
    }
    int End(const ControlSpec& c) const {
        if (c.kind == ControlKind::Line)
            return across ? std::max(c.left, c.width) : std::max(c.top, c.height);
        return across ? c.left + c.width : c.top + c.height;
    }
    int Need(const CaptionRoom& room) const { return across ? room.width : room.height; }
    void Move(ControlSpec& c, int by) const {
        (across ? c.left : c.top) += by;
        if (c.kind == ControlKind::Line) (across ? c.width : c.height) += by;
    }
    // Grows the control at its end (at its start with a negative start move first).
    void Grow(ControlSpec& c, int by) const {
        if (c.kind != ControlKind::Line) (across ? c.width : c.height) += by;
    }
    int& FormSize(FormSpec& form) const { return across ? form.clientWidth : form.clientHeight; }
    int Size(const ControlSpec& c) const { return End(c) - Start(c); }

    // Whether the two stand side by side in this direction: their places overlap in the other.
    bool SameRow(const ControlSpec& a, const ControlSpec& b) const {
        const Axis other{!across};
        const int aEnd = std::max(other.End(a), other.Start(a) + 1);
        const int bEnd = std::max(other.End(b), other.Start(b) + 1);
        return other.Start(a) < bEnd && other.Start(b) < aEnd;
    }
};

bool IsLabel(const ControlSpec& c) { return c.kind == ControlKind::Label; }

class Fitter {
public:
    Fitter(const FormSpec& table, const MeasureCaption& measure)
        : m_table(table), m_fitted(table), m_measure(measure) {
        for (std::size_t i = 0; i < table.controls.size(); ++i) {
            const ControlSpec& c = table.controls[i];
            if (HasPlace(c.kind)) m_children[c.container].push_back(i);
        }
    }

    FormSpec Fit() {
        FitAxis(Axis{true});
        // Heights are measured at the widths the controls now have.
        FitAxis(Axis{false});
        return std::move(m_fitted);
    }

private:
    // Containers from the innermost out, so each knows what its content needs before its own
    // row is fitted; the window's client area last.
    void FitAxis(const Axis& axis) {
        m_need.assign(m_table.controls.size(), 0);
        for (std::size_t i = 0; i < m_table.controls.size(); ++i)
            if (HasPlace(m_table.controls[i].kind))
                m_need[i] = axis.Need(m_measure(m_fitted.controls[i]));
        std::vector<std::size_t> containers;
        for (const auto& [name, children] : m_children)
            if (!name.empty()) containers.push_back(IndexOf(name));
        std::sort(containers.begin(), containers.end(),
                  [&](std::size_t a, std::size_t b) { return Depth(a) > Depth(b); });
        for (std::size_t c : containers) {
            if (c == m_table.controls.size()) continue;  // no such container: nothing to grow
            const int grown = FitChildren(axis, m_table.controls[c].name);
            m_need[c] = std::max(m_need[c], axis.Size(m_table.controls[c]) + grown);
        }
        axis.FormSize(m_fitted) += FitChildren(axis, "");
    }

    // Fits the container's content; returns how much more room it needs than the table gives.
    int FitChildren(const Axis& axis, const std::string& container) {
        std::vector<std::size_t> order = m_children[container];  // none for an empty form
        const std::vector<ControlSpec>& table = m_table.controls;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return axis.Start(table[a]) < axis.Start(table[b]);
        });
        int contentEnd = 0;
        for (std::size_t i : order) contentEnd = std::max(contentEnd, axis.End(table[i]));

        std::map<std::size_t, int> push;  // how far each reaches past its place, free room spent
        int grown = 0;
        for (std::size_t first = 0; first < order.size();) {
            // The controls that start at one line of the table move on together, so columns
            // stay columns; each by as much as what stands before it in its row pushes it.
            std::size_t last = first;
            while (last < order.size() &&
                   axis.Start(table[order[last]]) == axis.Start(table[order[first]]))
                ++last;
            int shift = 0;
            for (std::size_t k = first; k < last; ++k)
                shift = std::max(shift, RowPush(axis, push, order[k]));
            for (std::size_t k = first; k < last; ++k) {
                const std::size_t i = order[k];
                push[i] = Place(axis, container, i, shift, RowPush(axis, push, i), contentEnd);
                grown = std::max(grown, push[i]);
            }
            first = last;
        }
        if (axis.across) KeepGapsAfterRightAlignedLabels(axis, container);
        return grown;
    }

    // The most that a control before this one in its row reaches past its place.
    int RowPush(const Axis& axis, const std::map<std::size_t, int>& push, std::size_t i) const {
        int most = 0;
        const ControlSpec& c = m_table.controls[i];
        for (const auto& [j, reach] : push)
            if (axis.SameRow(m_table.controls[j], c) &&
                axis.Start(m_table.controls[j]) < axis.Start(c))
                most = std::max(most, reach);
        return most;
    }

    // Moves the control on and grows it to its caption; returns how far it now reaches past
    // its place, beyond the free room it may take.
    int Place(const Axis& axis, const std::string& container, std::size_t i, int shift,
              int rowPush, int contentEnd) {
        const ControlSpec& was = m_table.controls[i];
        ControlSpec& now = m_fitted.controls[i];
        axis.Move(now, shift);
        m_shift[i] = shift;
        int grow = std::max(0, m_need[i] - axis.Size(was));
        int free = 0;
        if (axis.across && IsLabel(was) && grow > 0) {
            if (was.flags & Ctl::AlignRight) {
                // Into the room on its left: to the container's side, or as far as its column
                // moved on past what stands before it in its row.
                const int room =
                    HasPredecessor(axis, container, i) ? shift - rowPush : axis.Start(now);
                const int take = std::min(grow, std::max(0, room));
                axis.Move(now, -take);
                axis.Grow(now, take);
                grow -= take;
            }
            if (!Follower(axis, container, i)) free = std::max(0, contentEnd - axis.End(was));
        }
        axis.Grow(now, grow);
        return std::max(0, shift + grow - free);
    }

    bool HasPredecessor(const Axis& axis, const std::string& container, std::size_t i) const {
        const ControlSpec& c = m_table.controls[i];
        for (std::size_t j : m_children.at(container))
            if (j != i && axis.SameRow(m_table.controls[j], c) &&
                axis.Start(m_table.controls[j]) < axis.Start(c))
                return true;
        return false;
    }

    // A right-aligned label stays beside the control after it in its row: its right edge moves
    // with that control, and its left edge goes no further left than its caption needs.
    void KeepGapsAfterRightAlignedLabels(const Axis& axis, const std::string& container) {
        for (std::size_t i : m_children.at(container)) {
            const ControlSpec& was = m_table.controls[i];
            if (!IsLabel(was) || !(was.flags & Ctl::AlignRight)) continue;
            const std::size_t* next = Follower(axis, container, i);
            if (!next) continue;
            ControlSpec& now = m_fitted.controls[i];
            const int gap = axis.Start(m_table.controls[*next]) - axis.End(was);
            const int end = std::max(axis.End(now), axis.Start(m_fitted.controls[*next]) - gap);
            const int start = std::min(axis.Start(was) + m_shift[i],
                                       end - std::max(m_need[i], axis.Size(was)));
            axis.Move(now, start - axis.Start(now));
            axis.Grow(now, end - axis.End(now));
        }
    }

    // The nearest control after the given one in its row, if any.
    const std::size_t* Follower(const Axis& axis, const std::string& container,
                                std::size_t i) const {
        const std::size_t* nearest = nullptr;
        const ControlSpec& c = m_table.controls[i];
        for (const std::size_t& j : m_children.at(container)) {
            const ControlSpec& other = m_table.controls[j];
            if (j == i || !axis.SameRow(c, other) || axis.Start(other) < axis.End(c)) continue;
            if (!nearest || axis.Start(other) < axis.Start(m_table.controls[*nearest]))
                nearest = &j;
        }
        return nearest;
    }

    std::size_t IndexOf(const std::string& name) const {
        for (std::size_t i = 0; i < m_table.controls.size(); ++i)
            if (name == m_table.controls[i].name) return i;
        return m_table.controls.size();
    }

    int Depth(std::size_t i) const {
        int depth = 0;
        for (std::size_t c = i; c < m_table.controls.size() && *m_table.controls[c].container &&
                                depth <= static_cast<int>(m_table.controls.size());
             c = IndexOf(m_table.controls[c].container))
            ++depth;
        return depth;
    }

    const FormSpec& m_table;
    FormSpec m_fitted;
    const MeasureCaption& m_measure;
    std::map<std::string, std::vector<std::size_t>> m_children;  // by container, "" the form
    std::vector<int> m_need;  // the room each control needs in the direction being fitted
    std::map<std::size_t, int> m_shift;  // how far each control was moved on in it
};

}  // namespace

FormSpec FitCaptions(const FormSpec& table, const MeasureCaption& measure) {
    return Fitter(table, measure).Fit();
}
