// Entry point: wires the Windows implementations of the platform into the main window.
#include "app/MainLayout.h"
#include "app/frmMain.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/Win32AppInfo.h"
#include "platform/win32/Win32CommonDialog.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32KeyWatch.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Toolkit.h"
#include "store/EntryStore.h"

int main() {
    SingleInstance oneCopy(OneCopyMarkName, MainLayout().className);  // held for the whole run
    if (AnotherCopyKeepsRunning(oneCopy)) return 0;

    const AppInfo app = ReadAppInfo(ProgramInstance());
    Win32Toolkit toolkit(ProgramInstance(), app.title);
    Win32Registry registry;
    Win32Environment environment;
    Win32Shell shell;
    Win32FileSystem files;
    Win32CommonDialog dialogs(toolkit.Modal());
    frmMain mainWindow(toolkit, registry, environment, shell, files, dialogs, app);
    oneCopy.HearRequests(mainWindow.Form(), [&] { mainWindow.ComeForwardRequested(); },
                         [&] { mainWindow.ExitRequested(); });
    // The list follows the machine's own key and the policy's.
    Win32KeyWatch storeWatch(Reg::LocalMachine, EntryStore::WatchedKeys());
    mainWindow.FollowChanges(storeWatch);
    mainWindow.Run();
    return 0;
}
