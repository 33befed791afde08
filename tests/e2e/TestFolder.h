// Folders the scenarios make for their files, removed with everything in them afterwards.
#pragma once
#include <string>

void DeleteTree(const std::string& folder);
// For a folder whose name is outside the test's code page.
void DeleteTree(const std::wstring& folder);
