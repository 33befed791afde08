#include "RunningTest.h"

#include "NotificationArea.h"

void RunningTest::Start(const std::vector<Entry>& entries, const std::string& currentDirectory) {
    WriteEntries(entries);
    Launch(currentDirectory);
}

void RunningTest::Launch(const std::string& currentDirectory) {
    quorlin.emplace(currentDirectory);
    mainWindow = quorlin->WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr) << quorlin->DescribeWindows();
    ASSERT_TRUE(NotificationArea::WaitForIcons(1)) << "no icon while it runs";
}

void RunningTest::TearDown() {
    quorlin.reset();
    // Wine takes a killed program's icon away a moment later; the next scenario counts icons.
    NotificationArea::WaitForIcons(0);
    StoreTest::TearDown();
}
