// The file system over kernel32's ANSI calls.
#pragma once
#include "platform/FileSystem.h"

class Win32FileSystem : public IFileSystem {
public:
    std::string CurrentDirectory() override;
    std::string FirstFileName(const std::string& path) override;
    bool OrdinaryFileExists(const std::string& path) override;
};
