// A program that links the store and changes the list, as another copy of the program (or a
// script built on the store) would; the concurrent store tests start several at once.
//   store_worker add TAG N      adds N entries: path C:\TAG\<i>.mdb, description "TAG <i>"
//   store_worker mixed TAG N    the same, deleting entry 0 after every second add
//   store_worker hold READY     takes the store's lock, signals the event READY and waits,
//                               holding the lock, to be killed
// With --go=EVENT as the last argument it first waits for that event, so that all start
// together. Ends with 0, or prints the error and ends with 1.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/AppError.h"
#include "platform/MachineLock.h"
#include "platform/MessageBox.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32Registry.h"
#include "store/EntryStore.h"

namespace {

// The registry object's own boxes (a failed lookup) would wait for an answer: printed instead.
class PrintedBoxes : public IMessageBox {
public:
    int MsgBox(const std::string& text, unsigned /*style*/, const std::string& /*title*/) override {
        std::fprintf(stderr, "box: %s\n", text.c_str());
        return Mb::IdOk;
    }
};

void WaitForEvent(const std::string& name) {
    HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name.c_str());
    if (!event) return;
    (void)WaitForSingleObject(event, 60000);  // the test sets it right after starting everyone
    CloseHandle(event);
}

int Hold(const std::string& ready) {
    const auto lock = OpenMachineLock(StoreLockName);
    if (!lock->Take(StoreLockWaitMilliseconds)) return 1;
    HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, ready.c_str());
    if (!event || !SetEvent(event)) return 1;
    Sleep(INFINITE);
    return 0;
}

int Change(const std::string& mode, const std::string& tag, int count) {
    Win32Registry registry;
    Win32Environment environment;
    PrintedBoxes boxes;
    EntryStore store(registry, boxes, environment);
    try {
        for (int i = 0; i < count; ++i) {
            store.AddEntry("C:\\" + tag + "\\" + std::to_string(i) + ".mdb", tag + " " + std::to_string(i));
            if (mode == "mixed" && i % 2 == 1) store.DeleteEntry(0);
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "error %ld: %s\n", static_cast<long>(e.Number()), e.Description().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string last = argc > 1 ? argv[argc - 1] : "";
    if (last.rfind("--go=", 0) == 0) {
        WaitForEvent(last.substr(5));
        --argc;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "hold" && argc == 3) return Hold(argv[2]);
    if ((mode == "add" || mode == "mixed") && argc == 4) return Change(mode, argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: store_worker add|mixed TAG N [--go=EVENT] | hold READY\n");
    return 2;
}
