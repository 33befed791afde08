// Answers the next file dialog of this process from a second thread, as a user would: waits
// for the dialog with the given caption, notes what it shows, types a name into its file-name
// box and presses Open (or Cancel). Every wait is bounded, and a dialog still up after the
// answer (or one that was never answered) is closed, so a failing test never leaves it open.
#pragma once
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TestTime.h"

class FileDialogDriver {
public:
    struct Seen {
        bool found = false;        // the dialog came up and was answered
        bool closedByForce = false;  // it was still up after the answer
        std::string initialName;
        std::vector<std::string> filters;
        int selectedFilter = -1;
    };

    FileDialogDriver() = default;
    FileDialogDriver(const FileDialogDriver&) = delete;
    FileDialogDriver& operator=(const FileDialogDriver&) = delete;
    ~FileDialogDriver() { Finish(); }

    // typed: the text for the file-name box, then Open; none: Cancel.
    void Start(std::string caption, std::optional<std::string> typed) {
        Finish();
        m_seen = {};
        m_thread = std::thread([this, caption = std::move(caption), typed = std::move(typed)] {
            Answer(caption, typed);
        });
    }

    // Waits for the answering thread; call it once the dialog has returned.
    Seen Finish() {
        if (m_thread.joinable()) m_thread.join();
        return m_seen;
    }

private:
    static constexpr int FileNameBox = 0x47c;  // ComboBoxEx32 → ComboBox → Edit
    static constexpr int FileTypeBox = 0x470;

    static LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result);
        return static_cast<LRESULT>(result);
    }

    static std::string Text(HWND window) {
        char text[512] = {};
        Send(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }

    static bool HasClass(HWND window, const char* name) {
        char cls[64] = {};
        GetClassNameA(window, cls, sizeof cls);
        return lstrcmpiA(cls, name) == 0;
    }

    struct Search { HWND owner; std::vector<HWND> found; };

    static BOOL CALLBACK Collect(HWND window, LPARAM data) {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
            HasClass(window, "#32770") &&
            (!search.owner || GetWindow(window, GW_OWNER) == search.owner))
            search.found.push_back(window);
        return TRUE;
    }

    // The visible top-level dialogs of this process, optionally only those owned by `owner`.
    static std::vector<HWND> Dialogs(HWND owner = nullptr) {
        Search search{owner, {}};
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    template <class Condition>
    static bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
        // A fast machine's limit, stretched on a slow one.
        const auto end = std::chrono::steady_clock::now() + limit * TestTime::Factor();
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Sleep(20);
        }
        return true;
    }

    static HWND NameEdit(HWND dialog) {
        HWND box = GetDlgItem(dialog, FileNameBox);
        while (box && !HasClass(box, "Edit")) box = GetWindow(box, GW_CHILD);
        return box;
    }

    void Answer(const std::string& caption, const std::optional<std::string>& typed) {
        HWND dialog = nullptr;
        WaitFor([&] {
            for (HWND d : Dialogs())
                if (Text(d) == caption) dialog = d;
            return dialog != nullptr;
        }, std::chrono::seconds(10));
        if (!dialog) {
            // Whatever dialog did come up is not the one expected: close it all the same.
            for (HWND d : Dialogs()) Close(d);
            return;
        }
        // The dialog fills its boxes while it comes up.
        WaitFor([&] { return NameEdit(dialog) != nullptr; }, std::chrono::seconds(5));
        Sleep(100);

        HWND edit = NameEdit(dialog);
        if (edit) m_seen.initialName = Text(edit);
        if (HWND types = GetDlgItem(dialog, FileTypeBox)) {
            const LRESULT count = Send(types, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                char item[256] = {};
                if (Send(types, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof item))
                    Send(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                m_seen.filters.push_back(item);
            }
            m_seen.selectedFilter = static_cast<int>(Send(types, CB_GETCURSEL, 0, 0));
        }
        m_seen.found = edit != nullptr;

        if (typed && edit) {
            Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed->c_str()));
            PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        } else {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        if (!WaitFor([&] { return !IsWindow(dialog); }, std::chrono::seconds(5))) {
            m_seen.closedByForce = true;
            Close(dialog);
        }
    }

    // Closes the boxes a dialog has put up, then the dialog itself.
    static void Close(HWND dialog) {
        for (int attempt = 0; attempt < 50 && IsWindow(dialog); ++attempt) {
            for (HWND box : Dialogs(dialog)) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            Sleep(100);
        }
    }

    std::thread m_thread;
    Seen m_seen;
};
