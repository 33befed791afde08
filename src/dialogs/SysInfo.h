// Finding and starting the system's System Information tool, through the two registry values
// where it is recorded and, failing both, the system directory.
#pragma once
#include <string>

#include "platform/Registry.h"

class IFileSystem;
class IMessageBox;
class IShell;

// Reads one value of the key KeyName below KeyRoot as text into KeyVal: a string as it is, a
// 32-bit number as its decimal digits, any other type leaves KeyVal as it was. Returns false,
// with KeyVal empty, when the key or the value is missing or the data is over 1,024 bytes.
// A value without any data raises 5 (invalid procedure call).
bool GetKeyValue(IRegistry& registry, RegKey KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal);

// Starts the tool with a normal, focused window, or says that it is unavailable.
void StartSysInfo(IRegistry& registry, IFileSystem& files, IShell& shell, IMessageBox& boxes,
                  const std::string& appTitle);
