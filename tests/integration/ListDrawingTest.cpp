// A list's drawing held on a real window: lines added meanwhile do not reach the screen (its
// scroll bar stays as it was), and the end of the hold brings them there, the whole list left
// to be painted once.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Win32Toolkit.h"

namespace {

const std::vector<ControlSpec> kControls = {
    {.name = "lbxItems", .kind = ControlKind::ListBox, .left = 120, .top = 120, .width = 2700,
     .height = 1200, .tabIndex = 0},
};
const FormSpec kForm{.className = "QuorlinListDrawingTest",
                     .caption = "Drawing",
                     .clientWidth = 3000,
                     .clientHeight = 1500,
                     .style = FormStyle::FixedSingle,
                     .controls = kControls};

bool ToPaint(HWND hwnd) { return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE; }

// The last line the vertical scroll bar reaches.
int ScrollMax(HWND list) {
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &info);
    return info.nMax;
}

TEST(ListDrawing, LinesReachTheScreenOnlyWhenTheHoldEnds) {
    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "Drawing Test"};
    FormEvents events;
    std::unique_ptr<IForm> form = toolkit.CreateForm(kForm, events);
    HWND list = reinterpret_cast<HWND>(form->ControlHandle("lbxItems"));
    form->Show();
    UpdateWindow(list);
    ASSERT_FALSE(ToPaint(list));

    {
        const DrawingHeld held(*form, "lbxItems");
        form->ListClear("lbxItems");
        for (int i = 0; i < 50; ++i) form->ListAddItem("lbxItems", "line " + std::to_string(i));
        form->SetListIndex("lbxItems", 3);
        EXPECT_LT(ScrollMax(list), 10) << "drawn while held";
    }
    EXPECT_EQ(ScrollMax(list), 49);
    EXPECT_TRUE(ToPaint(list)) << "not drawn when the hold ended";
    RECT all{}, client{};
    GetUpdateRect(list, &all, FALSE);
    GetClientRect(list, &client);
    EXPECT_TRUE(EqualRect(&all, &client));
    EXPECT_TRUE(IsWindowVisible(list));
    UpdateWindow(list);

    // Without a hold each line reaches the screen as it goes in.
    form->ListAddItem("lbxItems", "one more");
    EXPECT_EQ(ScrollMax(list), 50);

    // A hold on a list that is not on the screen leaves it as it was.
    form->Hide();
    { const DrawingHeld held(*form, "lbxItems"); form->ListAddItem("lbxItems", "hidden"); }
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(form->Handle())));
    EXPECT_EQ(form->ListCount("lbxItems"), 52);
}

}  // namespace
