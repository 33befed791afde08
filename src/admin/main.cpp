// Entry point of the administration tool: the store on the real registry, the console for
// its text, and nothing of the window.
#include "admin/AdminCommands.h"
#include "admin/ConsoleBoxes.h"
#include "platform/UiText.h"
#include "platform/win32/Win32AppInfo.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32TextFiles.h"
#include "store/EntryStore.h"

int main() {
    // The tool's own words are English, and so are the store's reports it passes on: one
    // language for the scripts that read them, whatever the administrator's.
    const TextsInLanguage english(ProgramTextTables(), Language::English);
    Win32Console console;
    ConsoleBoxes boxes(console);
    Win32Registry registry;
    Win32Environment environment;
    Win32FileSystem files;
    Win32TextFiles textFiles;
    EntryStore store(registry, boxes, environment);
    AdminWorld world{store,     registry, environment,
                     files,     textFiles, console, ReadAppInfo(ProgramInstance())};
    return RunAdminCommand(CommandArguments(), world);
}
