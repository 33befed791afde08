#include "ExpectedBox.h"

#include <gtest/gtest.h>

void ExpectMessageBox(HWND box, const ExpectedBox& expected) {
    SCOPED_TRACE("message box \"" + expected.title + "\"");
    const MessageBoxView view = WindowDriver::ReadMessageBox(box);
    EXPECT_EQ(view.title, expected.title);
    EXPECT_EQ(view.text, expected.text);
    EXPECT_EQ(view.buttons, expected.buttons);
    if (expected.icon) {
        EXPECT_STREQ(ToString(WindowDriver::ReadMessageBoxIcon(box)), ToString(*expected.icon));
    }
}
