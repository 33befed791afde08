/*
 * Moves text and registry data between UTF-8 strings and the UTF-16 calls of Windows, so that no
 * step depends on the ANSI code page. Registry work goes through child runs of reg.exe and
 * temporary .reg files: an import writes the text to a file and hands it over, while a query has a
 * file exported, joins its wrapped lines and sorts each value under its key relative to the one
 * asked for. Both share one routine that quotes the arguments, waits with a limit and returns the
 * exit code.
 */
#include "UnicodeText.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "support/TestTime.h"

namespace {

// A fast machine's limit for each key of a file that reg.exe imports.
constexpr DWORD kPerImportedKeyMs = 2;

// Closes its handle when it goes out of scope, on early returns too. Don't copy one: both copies
// would close the same handle.
struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

// The process id keeps drivers running at the same time apart. Within one process the same name
// comes back on each call, so a caller has to be done with the file before the next call with that
// name.
std::wstring TempFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name + std::to_wstring(GetCurrentProcessId()) + L".reg";
}

// Gives the file's text without its byte order mark. A file that can't be opened gives the same
// empty text as an empty one, and an odd last byte is dropped by the division by two.
std::wstring ReadUtf16File(const std::wstring& path) {
    Handle file{CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE) return L"";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file.h, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    std::wstring text(bytes.size() / 2, L'\0');
    std::copy_n(bytes.data(), text.size() * 2, reinterpret_cast<char*>(text.data()));
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    return text;
}

// Replaces what the file held. The handle is closed on return, which matters because it is opened
// without sharing and reg.exe must be able to open the file next.
bool WriteBytes(const std::wstring& path, const void* data, size_t size) {
    Handle file{CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    return ::WriteFile(file.h, data, DWORD(size), &written, nullptr) && written == size;
}

// "name" with the export's escapes (\\ and \") undone; pos is left after the closing quote.
std::wstring QuotedString(const std::wstring& line, size_t& pos) {
    std::wstring out;
    // Expects pos on the opening quote. Without a closing quote pos ends beyond the line's size,
    // so callers must check it before indexing.
    for (++pos; pos < line.size() && line[pos] != L'"'; ++pos) {
        if (line[pos] == L'\\' && pos + 1 < line.size()) ++pos;
        out += line[pos];
    }
    ++pos;
    return out;
}

// Reads comma-separated hex: "61,00,62" gives the bytes 0x61, 0x00, 0x62. Empty items, such as one
// after a trailing comma, add no byte.
std::vector<unsigned char> HexBytes(const std::wstring& list) {
    std::vector<unsigned char> bytes;
    for (size_t pos = 0; pos < list.size();) {
        const size_t comma = list.find(L',', pos);
        const std::wstring digits = list.substr(pos, comma == std::wstring::npos ? comma : comma - pos);
        if (!digits.empty()) bytes.push_back(static_cast<unsigned char>(std::wcstoul(digits.c_str(), nullptr, 16)));
        if (comma == std::wstring::npos) break;
        pos = comma + 1;
    }
    return bytes;
}

// The text of UTF-16 bytes, up to the terminating NUL; a REG_MULTI_SZ keeps its inner NULs.
std::string TextOf(const std::vector<unsigned char>& bytes, bool multi) {
    std::wstring text(bytes.size() / 2, L'\0');
    std::copy_n(bytes.data(), text.size() * 2, reinterpret_cast<unsigned char*>(text.data()));
    // Without a NUL, find gives npos and the whole text stays. For a multi-string, a NUL b NUL NUL
    // loses its two last NULs below and comes out as a\0b.
    if (!multi) text = text.substr(0, text.find(L'\0'));
    while (multi && !text.empty() && text.back() == L'\0') text.pop_back();
    // reg query shows the texts of a REG_MULTI_SZ joined by "\0".
    std::string out;
    for (const char c : UnicodeText::Utf8(text)) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

// One value line of an export: name=data.
bool ParseValue(const std::wstring& line, std::string& name, RegValue& value) {
    size_t pos = 0;
    if (line.empty()) return false;
    if (line[0] == L'@') {
        name = "";
        pos = 1;
    } else if (line[0] == L'"') {
        name = UnicodeText::Utf8(QuotedString(line, pos));
    } else {
        return false;
    }
    // This also catches the position beyond the end that an unclosed name leaves.
    if (pos >= line.size() || line[pos] != L'=') return false;
    const std::wstring data = line.substr(pos + 1);
    char hex[16];
    if (!data.empty() && data[0] == L'"') {
        size_t at = 0;
        value = {"REG_SZ", UnicodeText::Utf8(QuotedString(data, at))};
    } else if (data.rfind(L"dword:", 0) == 0) {
        // Parsed and printed anew to drop the leading zeros: dword:0000000a becomes 0xa.
        std::snprintf(hex, sizeof hex, "0x%lx", std::wcstoul(data.c_str() + 6, nullptr, 16));
        value = {"REG_DWORD", hex};
    } else if (data.rfind(L"hex:", 0) == 0) {
        std::string digits;
        for (unsigned char b : HexBytes(data.substr(4))) {
            // Two digits for each byte, so that 0A stays distinct from A and the joined digits can
            // be split again.
            std::snprintf(hex, sizeof hex, "%02X", b);
            digits += hex;
        }
        value = {"REG_BINARY", digits};
    } else if (data.rfind(L"hex(2):", 0) == 0) {
        value = {"REG_EXPAND_SZ", TextOf(HexBytes(data.substr(7)), false)};
    } else if (data.rfind(L"hex(7):", 0) == 0) {
        value = {"REG_MULTI_SZ", TextOf(HexBytes(data.substr(7)), true)};
    } else {
        // Other types keep their data as the export spells it, so a test can still compare it.
        value = {"REG_OTHER", UnicodeText::Utf8(data)};
    }
    return true;
}

}  // namespace

namespace UnicodeText {
std::wstring Quote(const std::wstring& arg) {
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special to argv parsing just before a quote, so they are held back until
        // the next character is known. One backslash and a quote become three backslashes and a
        // quote; before another character the count stays as it is.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return L"";
    // UTF-16 never needs more units than UTF-8 has bytes, so one conversion call is enough and the
    // result is then cut to size. The empty case returns earlier because the API treats a length
    // of zero as an error.
    std::wstring wide(utf8.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(),
                                      int(wide.size()));
    wide.resize(size_t(std::max(n, 0)));
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return "";
    // Three bytes are the most that one UTF-16 unit needs; a surrogate pair takes four bytes for
    // its two units.
    std::string utf8(wide.size() * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(),
                                      int(utf8.size()), nullptr, nullptr);
    utf8.resize(size_t(std::max(n, 0)));
    return utf8;
}

std::string Text(HWND window) {
    const LRESULT length = WindowDriver::Send(window, WM_GETTEXTLENGTH, 0, 0);
    // WM_GETTEXTLENGTH leaves out the terminating NUL, but WM_GETTEXT counts it in the buffer
    // size. Its result leaves the NUL out again, so the resize below removes it.
    std::wstring wide(size_t(std::max<LRESULT>(length, 0)) + 1, L'\0');
    const LRESULT got =
        WindowDriver::Send(window, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(size_t(std::max<LRESULT>(got, 0)));
    return Utf8(wide);
}

std::vector<std::string> ListLines(HWND list) {
    std::vector<std::string> lines;
    const LRESULT count = WindowDriver::Send(list, LB_GETCOUNT, 0, 0);
    // LB_ERR is negative, so a failed count gives an empty list.
    for (LRESULT i = 0; i < count; ++i) lines.push_back(Utf8(WindowDriver::ListText(list, int(i))));
    return lines;
}

// Takes the buttons from the driver's view and replaces both texts with ones read in UTF-16.
MessageBoxView ReadMessageBox(HWND box) {
    MessageBoxView view = WindowDriver::ReadMessageBox(box);
    view.title = Text(box);
    view.text = Text(GetDlgItem(box, 0xFFFF));
    return view;
}

void SetText(HWND window, const std::string& utf8) {
    const std::wstring wide = Wide(utf8);
    WindowDriver::Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

bool CreateTextFile(const std::string& path, const std::string& content) {
    return WriteBytes(Wide(path), content.data(), content.size());
}

bool RemoveFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != FALSE; }

// A line counts once its "\r\n" is there: "a\r\nb" gives just "a". Shared writing lets the file be
// read while another process still has it open for writing.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    Handle file{CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE) return lines;
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file.h, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

}  // namespace UnicodeText

namespace UnicodeReg {

int Run(const std::vector<std::string>& args, DWORD timeoutMs) {
    std::wstring commandLine = L"reg.exe";
    for (const auto& a : args) commandLine += L' ' + UnicodeText::Quote(UnicodeText::Wide(a));
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start reg.exe (error " << GetLastError() << ")";
        return -1;
    }
    Handle process{pi.hProcess}, thread{pi.hThread};
    if (WaitForSingleObject(process.h, TestTime::Scaled(timeoutMs)) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "reg.exe did not finish: " << UnicodeText::Utf8(commandLine).substr(0, 200);
        // Ends the child so that it doesn't outlive the call and go on changing the registry
        // during later tests.
        TerminateProcess(process.h, 1);
        return -1;
    }
    DWORD code = 1;
    GetExitCodeProcess(process.h, &code);
    return static_cast<int>(code);
}

void Add(const std::string& key, const std::string& name, const std::string& type,
         const std::string& data) {
    // With /f reg.exe overwrites an existing value without asking; a question would have no input
    // to answer it.
    EXPECT_EQ(Run({"add", key, "/v", name, "/t", type, "/d", data, "/f"}), 0)
        << "reg add " << key << " /v " << name;
}

RegTree Query(const std::string& key) {
    RegTree tree;
    const std::wstring file = TempFile(L"quorlin-export-");
    // Removes a leftover first, so that the text read below comes from this export.
    DeleteFileW(file.c_str());
    if (Run({"export", key, UnicodeText::Utf8(file), "/y"}) != 0) return tree;
    const std::wstring text = ReadUtf16File(file);
    DeleteFileW(file.c_str());
    tree.found = true;
    // Creates the entry of the key itself, which is there even when it holds no values.
    tree.keys[""];

    // The root's name is cut off on both sides because the export writes it in full:
    // HKCU\Software\X and HKEY_CURRENT_USER\Software\X both leave Software\X.
    const std::string below = key.substr(key.find('\\') + 1);
    std::string current;
    bool inKey = false;
    std::wstring line;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring part = text.substr(start, end - start);
        start = end + 1;
        if (!part.empty() && part.back() == L'\r') part.pop_back();
        // Long hex data goes on over several lines, each but the last ending in "\".
        if (!line.empty()) part.erase(0, part.find_first_not_of(L' '));
        line += part;
        if (!line.empty() && line.back() == L'\\' && line.find(L"=hex") != std::wstring::npos) {
            line.pop_back();
            continue;
        }
        std::string name;
        RegValue value;
        if (!line.empty() && line[0] == L'[') {
            const std::string full = UnicodeText::Utf8(line.substr(1, line.size() - 2));
            const std::string path = full.substr(full.find('\\') + 1);
            inKey = _strnicmp(path.c_str(), below.c_str(), below.size()) == 0;
            // With Software\X asked for, Software\X\Sub gives "Sub", the extra one skipping the
            // backslash, and the key itself gives "".
            current = path.size() > below.size() ? path.substr(below.size() + 1) : "";
            if (inKey) tree.keys[current];
        } else if (inKey && ParseValue(line, name, value)) {
            tree.keys[current][name] = value;
        }
        line.clear();
    }
    return tree;
}

bool Import(const std::string& regText) {
    const std::wstring file = TempFile(L"quorlin-import-");
    // The byte order mark tells reg.exe that the file is UTF-16.
    const std::wstring text = L"\xFEFF" + UnicodeText::Wide(regText);
    if (!WriteBytes(file, text.data(), text.size() * sizeof(wchar_t))) return false;
    // The import takes time in proportion to the keys it writes.
    std::size_t keys = 0;
    for (std::size_t at = regText.find("\n["); at != std::string::npos; at = regText.find("\n[", at + 1))
        ++keys;
    // A run that ends with another exit code adds no test failure here, so callers must check the
    // result.
    const int code = Run({"import", UnicodeText::Utf8(file)},
                         TestTime::ForItems(DWORD(keys), WindowDriver::kTimeoutMs, kPerImportedKeyMs));
    DeleteFileW(file.c_str());
    return code == 0;
}

}  // namespace UnicodeReg
