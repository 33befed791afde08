/*
 * Gathers the program's title, version numbers and descriptive texts from a module's resources.
 * The title is read first and on its own, so it survives when the version block is missing or
 * unreadable. The version block is then loaded whole, and its texts are looked up under the
 * language and code page it declares.
 */
#include "platform/win32/Win32AppInfo.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/ResourceIds.h"

namespace {

std::string QueryString(const std::vector<char>& block, const char* translation, const char* name) {
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%s\\%s", translation, name);
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), path, reinterpret_cast<void**>(&value), &length) || !value)
        return std::string();
    // Stops at the first NUL or at the length reported, whichever comes first, and copies the text
    // out, since value points into the block.
    return std::string(value, strnlen(value, length));
}

}  // namespace

HINSTANCE ProgramInstance() { return GetModuleHandleA(nullptr); }

AppInfo ReadAppInfo(HINSTANCE instance) {
    AppInfo info;
    char title[256] = {};
    if (LoadStringA(instance, ResourceId::AppTitle, title, sizeof title) > 0) info.title = title;

    char file[MAX_PATH] = {};
    GetModuleFileNameA(instance, file, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    if (size == 0) return info;
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(file, 0, size, block.data())) return info;

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
        info.major = HIWORD(fixed->dwFileVersionMS);
        info.minor = LOWORD(fixed->dwFileVersionMS);
        info.revision = LOWORD(fixed->dwFileVersionLS);
    }

    struct Translation { WORD language, codePage; }* translations = nullptr;
    // US English in Unicode, used when the block lists no translation. Otherwise the first pair
    // listed replaces it: language 0x0407 with code page 0x04e4 gives "040704e4".
    char translation[16] = "040904b0";
    if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(&translations), &length) &&
        length >= sizeof(Translation))
        std::snprintf(translation, sizeof translation, "%04x%04x", translations[0].language,
                      translations[0].codePage);

    info.productName = QueryString(block, translation, "ProductName");
    info.companyName = QueryString(block, translation, "CompanyName");
    info.fileDescription = QueryString(block, translation, "FileDescription");
    info.legalCopyright = QueryString(block, translation, "LegalCopyright");
    info.legalTrademarks = QueryString(block, translation, "LegalTrademarks");
    return info;
}
