// Reads the application information from the running executable's resources.
#pragma once
#include <windows.h>

#include "platform/AppInfo.h"

// The running executable's module.
HINSTANCE ProgramInstance();

// The title comes from the string table, everything else from VERSIONINFO.
AppInfo ReadAppInfo(HINSTANCE instance);
