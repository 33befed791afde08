// A form's text measuring scope on real windows: the widths are those measured one at a time,
// scopes nest, and the form measures as before once they end.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Win32Toolkit.h"

namespace {

const std::vector<ControlSpec> kControls = {
    {.name = "lbxItems", .kind = ControlKind::ListBox, .left = 120, .top = 120, .width = 2700,
     .height = 1200, .tabIndex = 0},
};
const FormSpec kForm{.className = "QuorlinMeasuringTest",
                     .caption = "Measuring",
                     .clientWidth = 3000,
                     .clientHeight = 1500,
                     .style = FormStyle::FixedSingle,
                     .controls = kControls};

TEST(TextMeasuring, AScopeMeasuresAsSingleTextsDoAndNests) {
    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "Measuring Test"};
    FormEvents events;
    std::unique_ptr<IForm> form = toolkit.CreateForm(kForm, events);
    const std::string lines[] = {"Orders (C:\\db\\orders.mdb)", "", "W (a much wider line of text)"};
    double alone[3];
    for (int i = 0; i < 3; ++i) alone[i] = form->TextWidth(lines[i]);
    EXPECT_GT(alone[0], 0);

    {
        const TextMeasuring outer(*form);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(form->TextWidth(lines[i]), alone[i]) << i;
        {
            const TextMeasuring inner(*form);
            EXPECT_EQ(form->TextWidth(lines[2]), alone[2]);
        }
        EXPECT_EQ(form->TextWidth(lines[0]), alone[0]) << "the outer scope still holds";
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(form->TextWidth(lines[i]), alone[i]) << i;

    // A form that goes while a scope is open gives its device context back.
    form->BeginTextMeasuring();
    form.reset();
}

}  // namespace
