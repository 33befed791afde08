// A small form with one button for tests of the real message loop, and events that run what
// the test gives them.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Forms.h"

inline const FormSpec& OneButtonForm() {
    static const FormSpec form{
        .className = "QuorlinLoopTest",
        .caption = "Loop",
        .clientWidth = 3000,
        .clientHeight = 1500,
        .style = FormStyle::FixedSingle,
        .controls = {{.name = "cmdOne", .kind = ControlKind::CommandButton, .caption = "&One",
                      .left = 120, .top = 120, .width = 825, .height = 375, .tabIndex = 0}}};
    return form;
}

struct OneButtonEvents : FormEvents {
    std::function<void()> onLoad, onClick;
    void Load() override { onLoad(); }
    void Click(const std::string&) override { onClick(); }
};
