// A file system held in memory, for tests: entries are full paths with their attributes,
// named without regard to letter case; relative paths are taken from the current directory.
// The directory search knows exact paths only, no wildcards.
#pragma once
#include <map>
#include <string>

#include "platform/FileSystem.h"

class MemoryFileSystem : public IFileSystem {
public:
    explicit MemoryFileSystem(std::string currentDirectory = "C:\\")
        : m_currentDirectory(std::move(currentDirectory)) {}

    std::string CurrentDirectory() override { return m_currentDirectory; }
    std::string FirstFileName(const std::string& path) override;
    bool OrdinaryFileExists(const std::string& path) override;

    // attributes are FileAttribute bits; 0 is an ordinary file.
    void AddFile(const std::string& path, unsigned attributes = 0);
    void AddDirectory(const std::string& path) { AddFile(path, FileAttribute::Directory); }
    void Remove(const std::string& path);
    void ChangeDirectory(std::string path) { m_currentDirectory = std::move(path); }

private:
    struct Entry {
        std::string path;  // as it was added
        unsigned attributes;
    };
    // The entry path names, if any.
    const Entry* Find(const std::string& path) const;
    std::string Key(const std::string& path) const;

    std::string m_currentDirectory;
    std::map<std::string, Entry> m_entries;  // by the full path in lower case
};
