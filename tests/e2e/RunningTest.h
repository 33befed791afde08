// A scenario that starts the program on a list of entries and then works its main window.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorlinProcess.h"
#include "StoreTest.h"

class RunningTest : public StoreTest {
protected:
    // Writes the entries, starts the program (in that current directory, when given) and
    // waits for its window and its icon.
    void Start(const std::vector<Entry>& entries, const std::string& currentDirectory = "");
    // Starts the program on the registry as it is, and waits as Start does.
    void Launch(const std::string& currentDirectory = "");
    // Ends the program if it still runs, and waits until its icon has gone with it.
    void TearDown() override;

    std::optional<QuorlinProcess> quorlin;
    HWND mainWindow = nullptr;
};
