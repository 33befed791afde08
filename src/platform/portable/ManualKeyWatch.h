// A watch for tests: the test says when a change happened and whether it concerned the list,
// and the headless toolkit's WaitFor raises the signal when the test asks it to.
#pragma once
#include "platform/KeyWatch.h"

class ManualKeyWatch : public IKeyWatch {
public:
    static constexpr WindowHandle EventHandle = 0x4B57;

    WindowHandle Event() const override { return EventHandle; }
    bool Rearm() override {
        ++m_arms;
        const bool changed = m_changed;
        m_changed = true;
        return changed;
    }
    // The next signal comes from a change elsewhere (under SOFTWARE while the key is missing).
    void NextSignalIsElsewhere() { m_changed = false; }
    int Arms() const { return m_arms; }

private:
    bool m_changed = true;
    int m_arms = 0;
};
