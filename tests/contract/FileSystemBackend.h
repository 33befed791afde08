// The file system a contract test runs against: each platform's FileSystemBackend.cpp makes
// one, with an empty folder of its own that it removes again, and the current directory put
// back as it was.
#pragma once
#include <memory>
#include <string>

#include "platform/FileSystem.h"

class FileSystemBackend {
public:
    virtual ~FileSystemBackend() = default;
    virtual IFileSystem& Files() = 0;
    // The test's folder: a full path, without a trailing backslash.
    virtual const std::string& Folder() const = 0;
    // attributes are FileAttribute bits; 0 makes an ordinary file.
    virtual void AddFile(const std::string& path, unsigned attributes) = 0;
    virtual void AddDirectory(const std::string& path) = 0;
    virtual void ChangeDirectory(const std::string& path) = 0;
};

std::unique_ptr<FileSystemBackend> MakeFileSystemBackend();
