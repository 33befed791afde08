// Type to find on the list with the real keyboard: letters typed in a row select the first line
// whose description starts with them, a pause starts the text anew, and Enter runs the line.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Keyboard.h"
#include "MainWindow.h"
#include "QuorlinProcess.h"
#include "RunningTest.h"
#include "WindowDriver.h"
#include "XMouse.h"

namespace {

using Keyboard::Stroke;

class TypeToFindTest : public RunningTest {
protected:
    int Selected() const {
        return int(WindowDriver::Send(MainWindow::List(mainWindow), LB_GETCURSEL, 0, 0));
    }
    // A click on the first line gives the list the focus.
    void FocusTheList() {
        HWND list = MainWindow::List(mainWindow);
        const int height = int(WindowDriver::Send(list, LB_GETITEMHEIGHT, 0, 0));
        POINT at{8, height / 2};
        ClientToScreen(list, &at);
        ASSERT_TRUE(XMouse::Click(list, at, XMouse::Left));
        ASSERT_TRUE(WindowDriver::WaitUntil([&] {
            return Keyboard::Focus(mainWindow) == list && Selected() == 0;
        })) << "the list did not take the focus";
    }
    void ExpectSelected(int line, const char* after) {
        EXPECT_TRUE(WindowDriver::WaitUntil([&] { return Selected() == line; }))
            << after << ": line " << Selected() << " is selected";
    }
};

TEST_F(TypeToFindTest, LettersTypedInARowFindTheLineAndEnterRunsIt) {
    const std::string program = DriverOption("--recorder=");
    ASSERT_FALSE(program.empty()) << "no --recorder=PATH given";
    Start({{"Orders", "C:\\db\\orders.mdb"},
           {"notes", "C:\\db\\notes.txt"},
           {"Old orders", program},
           {"Order entry", "C:\\db\\entry.mdb"}});
    if (HasFatalFailure()) return;
    FocusTheList();
    if (HasFatalFailure()) return;

    // Each batch of keys is typed well within a second; between them the text starts anew.
    const struct {
        std::vector<Stroke> keys;
        int line;
    } batches[] = {
        {{{'N'}}, 1},
        {{{'O', {VK_SHIFT}}, {'R'}}, 0},  // not the next line starting with "O", but "Or"
        {{{'O'}, {'R'}, {'D'}, {'E'}, {'R'}, {VK_SPACE}, {'E'}}, 3},
        {{{'N'}, {'X'}}, 1},  // "n" found, and "nx" matches nothing: the line stays
        {{{'O'}, {'L'}, {'D'}}, 2},
    };
    for (const auto& batch : batches) {
        Sleep(1200);  // past the second in which typed letters join
        ASSERT_TRUE(Keyboard::Type(mainWindow, batch.keys));
        ExpectSelected(batch.line, "typing");
    }

    ASSERT_TRUE(Keyboard::Type(mainWindow, {{VK_RETURN}}));
    EXPECT_TRUE(MainWindow::WaitUntilHidden(mainWindow)) << quorlin->DescribeWindows();
    // The same path, whichever slashes it was given with.
    std::string expected = program;
    std::replace(expected.begin(), expected.end(), '/', '\\');
    const std::string started = quorlin->WaitForStartedProgram(WindowDriver::kTimeoutMs);
    EXPECT_EQ(_stricmp(started.c_str(), expected.c_str()), 0) << "started: \"" << started << "\"";
}

}  // namespace
