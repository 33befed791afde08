/*
 * Works on the registry by running reg.exe as a child process and reading what it prints through a
 * pipe. Adding, deleting and querying all go through Run, which picks the 32-bit view unless the
 * arguments name one, and which returns the exit code or -1 when the run could not be completed.
 * Query turns the printed text back into a tree of keys and values, while Delete first counts the
 * keys directly through the API to set its time limit.
 */
#include "RegTool.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/TestTime.h"

namespace {

// A fast machine's limit for each key that a delete removes.
constexpr DWORD kPerDeletedKeyMs = 1;

// About how many keys a delete of `key` removes: its sub-keys and theirs (the store is two
// levels deep), read in the 32-bit view that reg.exe is run in. 0 when it is not there.
DWORD KeysBelow(const std::string& key) {
    // For "HKLM\SOFTWARE\Policies" the slash is at 4, which gives the root "HKLM" and the path
    // "SOFTWARE\Policies". A key without a backslash, or with another root, counts as 0.
    const size_t slash = key.find('\\');
    const std::string root = key.substr(0, slash);
    HKEY rootKey = root == "HKLM" || root == "HKEY_LOCAL_MACHINE" ? HKEY_LOCAL_MACHINE
                   : root == "HKCU" || root == "HKEY_CURRENT_USER" ? HKEY_CURRENT_USER
                                                                    : nullptr;
    HKEY opened = nullptr;
    if (!rootKey || slash == std::string::npos ||
        RegOpenKeyExA(rootKey, key.c_str() + slash + 1, 0, KEY_READ | KEY_WOW64_32KEY, &opened) !=
            ERROR_SUCCESS)
        return 0;
    DWORD keys = 0;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // The call replaces length with the length of the name it returns, so the full size must
        // be given again for each key.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        ++keys;
        HKEY child = nullptr;
        if (RegOpenKeyExA(opened, name, 0, KEY_READ | KEY_WOW64_32KEY, &child) != ERROR_SUCCESS)
            continue;
        DWORD grandChildren = 0;
        // Two levels are counted, without the key itself: sub-keys AppInfo and FilePaths, the
        // latter with two keys of its own, make 2 + 2 = 4. A sub-key that cannot be opened still
        // counts as one.
        if (RegQueryInfoKeyA(child, nullptr, nullptr, nullptr, &grandChildren, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            keys += grandChildren;
        RegCloseKey(child);
    }
    RegCloseKey(opened);
    return keys;
}

// Quotes one argument so that the C runtime's argv parsing gives it back unchanged.
std::string Quote(const std::string& arg) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote
        // they are doubled and one more escapes the quote, so \" becomes \\\"; before anything
        // else they stay as they are.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

// Closes its handle at the end of the scope, which covers Run's early returns. A copy would close
// the same handle twice.
struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h) CloseHandle(h);
    }
};

// Splits "    name    TYPE    data" (reg.exe separates the fields by four blanks).
bool ParseValueLine(const std::string& line, std::string& name, RegValue& value) {
    const std::string sep = "    ";
    if (line.rfind(sep, 0) != 0) return false;
    const size_t nameEnd = line.find(sep, sep.size());
    if (nameEnd == std::string::npos) return false;
    // "    mdbCount    REG_SZ    2" gives the name mdbCount, the type REG_SZ and the data 2.
    // Without a second separator the data is empty; blanks inside the data stay, as nothing is
    // split after the type.
    const size_t typeEnd = line.find(sep, nameEnd + sep.size());
    name = line.substr(sep.size(), nameEnd - sep.size());
    if (typeEnd == std::string::npos) {
        value = {line.substr(nameEnd + sep.size()), ""};
    } else {
        value = {line.substr(nameEnd + sep.size(), typeEnd - nameEnd - sep.size()),
                 line.substr(typeEnd + sep.size())};
    }
    return true;
}

}  // namespace

namespace RegTool {

int Run(const std::vector<std::string>& args, std::string* output, DWORD timeoutMs) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    Handle readEnd, writeEnd;
    if (!CreatePipe(&readEnd.h, &writeEnd.h, &inherit, 0)) return -1;
    // Both ends were created inheritable, but the child is to get only the end it writes to.
    SetHandleInformation(readEnd.h, HANDLE_FLAG_INHERIT, 0);

    std::string commandLine = "reg.exe";
    bool viewGiven = false;
    for (const auto& a : args) {
        commandLine += ' ';
        commandLine += Quote(a);
        viewGiven = viewGiven || _strnicmp(a.c_str(), "/reg:", 5) == 0;
    }
    if (!viewGiven) commandLine += " /reg:32";

    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = INVALID_HANDLE_VALUE;
    si.hStdOutput = writeEnd.h;
    // Error messages share the pipe, so they reach the caller's output and can be shown when a
    // command fails.
    si.hStdError = writeEnd.h;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start: " << commandLine << " (error " << GetLastError() << ")";
        return -1;
    }
    Handle process{pi.hProcess}, thread{pi.hThread};
    // The driver's copy of the write end must go once the child has its own. While it stayed open
    // the pipe would never report its end, and each run would last until the deadline. Setting it
    // to null stops the destructor from closing it again.
    CloseHandle(writeEnd.h);
    writeEnd.h = nullptr;

    // Read as it comes, so that a full pipe never stalls reg.exe, and give up at the deadline.
    std::string text;
    const ULONGLONG deadline = GetTickCount64() + TestTime::Scaled(timeoutMs);
    for (;;) {
        DWORD available = 0;
        // Peeking does not block as ReadFile would on an empty pipe, so the deadline can be
        // checked between looks.
        if (!PeekNamedPipe(readEnd.h, nullptr, 0, nullptr, &available, nullptr)) break;  // EOF
        if (available > 0) {
            std::string chunk(available, '\0');
            DWORD got = 0;
            if (!ReadFile(readEnd.h, chunk.data(), available, &got, nullptr)) break;
            text.append(chunk, 0, got);
        } else if (GetTickCount64() > deadline) {
            ADD_FAILURE() << "reg.exe did not finish: " << commandLine;
            TerminateProcess(process.h, 1);
            WaitForSingleObject(process.h, TestTime::Scaled(RegTool::kRunTimeoutMs));
            return -1;
        } else {
            Sleep(2);
        }
    }
    // The pipe can close shortly before the process has ended, and its exit code is final only
    // after that.
    WaitForSingleObject(process.h, TestTime::Scaled(RegTool::kRunTimeoutMs));
    DWORD code = 1;
    GetExitCodeProcess(process.h, &code);
    if (output) *output = text;
    return static_cast<int>(code);
}

void Add(const std::string& key, const std::string& name, const std::string& type,
         const std::string& data) {
    std::string output;
    // The /f switch overwrites an existing value without asking; a question could not be answered,
    // as the child has no usable input.
    const int code = Run({"add", key, "/v", name, "/t", type, "/d", data, "/f"}, &output);
    EXPECT_EQ(code, 0) << "reg add " << key << " /v " << name << ": " << output;
}

void Delete(const std::string& key) {
    // The exit code is ignored, so deleting a key that is not there is no failure and tests can
    // clear up before and after they run.
    Run({"delete", key, "/f"}, nullptr,
        TestTime::ForItems(KeysBelow(key), kRunTimeoutMs, kPerDeletedKeyMs));
}

RegTree Query(const std::string& key) {
    RegTree tree;
    std::string output;
    if (Run({"query", key, "/s"}, &output) != 0) return tree;
    tree.found = true;
    // The empty name stands for the queried key itself, which is thus present even when it holds
    // no values.
    tree.keys[""];

    std::string current;
    bool inKey = false;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();

        std::string name;
        RegValue value;
        if (line.rfind("HKEY_", 0) == 0) {
            // Key names come back with the root spelt out; keep only the part below `key`.
            const size_t cut = line.find('\\');
            const std::string full = line.substr(cut + 1);
            const std::string below = key.substr(key.find('\\') + 1);
            inKey = _strnicmp(full.c_str(), below.c_str(), below.size()) == 0;
            // With the key HKLM\SOFTWARE\Policies, a line ending in SOFTWARE\Policies\Torvane
            // gives "Torvane", the + 1 dropping the backslash, and the line of the key itself
            // gives "". Value lines that follow belong to this name until the next key line.
            current = full.size() > below.size() ? full.substr(below.size() + 1) : "";
            if (inKey) tree.keys[current];
        } else if (inKey && ParseValueLine(line, name, value)) {
            tree.keys[current][name] = value;
        }
    }
    return tree;
}

}  // namespace RegTool
