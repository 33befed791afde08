// Entry point: wires the Windows implementations of the platform into the main window.
#include "app/frmMain.h"
#include "platform/win32/Win32AppInfo.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Toolkit.h"

int main() {
    const AppInfo app = ReadAppInfo(ProgramInstance());
    Win32Toolkit toolkit(ProgramInstance(), app.title);
    Win32Registry registry;
    Win32Environment environment;
    frmMain mainWindow(toolkit, registry, environment, app);
    mainWindow.Run();
    return 0;
}
