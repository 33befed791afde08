// What the main window relies on from the notification area, checked on the recording
// stand-in and on the real shell alike: the record goes in and out as it is, a rebuilt
// notification area gets the icon back, and the icon's callbacks become actions.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "contract/NotifyIconBackend.h"

namespace {

const std::vector<ControlSpec> kControls = {
    {.name = "lblNothing", .kind = ControlKind::Label, .left = 60, .top = 60, .width = 600,
     .height = 255},
};
const FormSpec kForm{.className = "QuorlinNotifyIconContract",
                     .caption = "Icon",
                     .clientWidth = 2000,
                     .clientHeight = 1000,
                     .style = FormStyle::FixedSingle,
                     .controls = kControls};

class NotifyIconContract : public testing::Test {
protected:
    NotifyIconBackend backend = MakeNotifyIconBackend();
    FormEvents events;
    std::unique_ptr<IForm> window = backend.toolkit->CreateForm(kForm, events);
    NotifyIconData record = Record();
    std::vector<IconAction> actions;

    void TearDown() override { static_cast<void>(backend.icon->Delete(record)); }

    NotifyIconData Record() const {
        NotifyIconData r{};
        r.cbSize = sizeof r;
        r.hWnd = static_cast<std::uint32_t>(window->Handle());
        r.uID = 1;
        r.uFlags = 7;  // message, icon, tip
        r.uCallbackMessage = 0x200;
        r.hIcon = static_cast<std::uint32_t>(backend.picture);
        std::memcpy(r.szTip, "Contract", 9);
        return r;
    }
    bool Add() {
        return backend.icon->Add(*window, record, [this](IconAction a) { actions.push_back(a); });
    }
};

TEST_F(NotifyIconContract, TheIconIsShownFromAddUntilDelete) {
    EXPECT_FALSE(backend.shown(record));
    ASSERT_TRUE(Add());
    EXPECT_TRUE(backend.shown(record));
    EXPECT_TRUE(backend.icon->Delete(record));
    EXPECT_FALSE(backend.shown(record));
}

// The shell may still be taking the record when the window already ends.
TEST_F(NotifyIconContract, ADeleteRightAfterTheAddLeavesNoIcon) {
    ASSERT_TRUE(Add());
    EXPECT_TRUE(backend.icon->Delete(record));
    EXPECT_FALSE(backend.shown(record));
}

TEST_F(NotifyIconContract, ARebuiltNotificationAreaGetsTheIconBackUntilItIsDeleted) {
    ASSERT_TRUE(Add());
    backend.rebuild(*window, record);
    EXPECT_TRUE(backend.shown(record)) << "the icon did not come back";
    backend.rebuild(*window, record);
    EXPECT_TRUE(backend.shown(record)) << "nor the second time";

    ASSERT_TRUE(backend.icon->Delete(record));
    backend.rebuild(*window, record);
    EXPECT_FALSE(backend.shown(record)) << "a deleted icon came back";
}

TEST_F(NotifyIconContract, TheReleasesAndTheDoubleClickBecomeActionsAndNothingElseDoes) {
    struct Case {
        unsigned mouseMessage;
        std::optional<IconAction> action;
    } cases[] = {
        {0x200, std::nullopt},  // a move over the icon
        {0x201, std::nullopt},  // the left button pressed
        {0x202, IconAction::LeftButtonUp},
        {0x203, IconAction::LeftButtonDoubleClick},
        {0x204, std::nullopt},  // the right button pressed
        {0x205, IconAction::RightButtonUp},
        {0x207, std::nullopt},  // the middle button pressed
        {0x208, std::nullopt},  // and released
    };
    ASSERT_TRUE(Add());
    for (const Case& c : cases) {
        actions.clear();
        backend.callback(*window, record, c.mouseMessage);
        if (c.action) {
            EXPECT_EQ(actions, std::vector<IconAction>{*c.action}) << c.mouseMessage;
        } else {
            EXPECT_TRUE(actions.empty()) << c.mouseMessage;
        }
    }
}

// Enter or Space on the icon comes as NIN_KEYSELECT (0x401) or NIN_SELECT (0x400), Shift+F10
// or the menu key as WM_CONTEXTMENU (0x7B); after a release the shell sends that click's own
// select or context menu too, which must not act a second time.
TEST_F(NotifyIconContract, TheKeyboardsMessagesBecomeActionsAndAClicksOwnFollowerDoesNot) {
    struct Case {
        std::vector<unsigned> messages;
        std::vector<IconAction> actions;
    } cases[] = {
        {{0x401}, {IconAction::KeySelect}},
        {{0x400}, {IconAction::KeySelect}},
        {{0x7B}, {IconAction::KeyMenu}},
        {{0x202, 0x400}, {IconAction::LeftButtonUp}},
        {{0x205, 0x7B}, {IconAction::RightButtonUp}},
        {{0x7B, 0x7B}, {IconAction::KeyMenu, IconAction::KeyMenu}},
        {{0x205, 0x200, 0x7B}, {IconAction::RightButtonUp, IconAction::KeyMenu}},
        {{0x202, 0x401}, {IconAction::LeftButtonUp, IconAction::KeySelect}},
    };
    ASSERT_TRUE(Add());
    for (const Case& c : cases) {
        actions.clear();
        for (unsigned m : c.messages) backend.callback(*window, record, m);
        EXPECT_EQ(actions, c.actions) << testing::PrintToString(c.messages);
        backend.callback(*window, record, 0x200);  // the next case starts after a move
    }
}

TEST_F(NotifyIconContract, ADeletedIconActsNoMore) {
    ASSERT_TRUE(Add());
    ASSERT_TRUE(backend.icon->Delete(record));
    backend.callback(*window, record, 0x202);
    EXPECT_TRUE(actions.empty());
}

}  // namespace
