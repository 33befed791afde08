// The file system, as far as the program looks at it: where the process stands, and what a
// path names. Nothing here creates, changes or removes a file.
#pragma once
#include <cctype>
#include <string>

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // The process's current directory, as GetCurrentDirectoryA gives it.
    virtual std::string CurrentDirectory() = 0;
    // Searches the directory for path and gives the name, without its folder and as the
    // directory spells it, of the first match that is an ordinary file: hidden, system,
    // directory and volume entries are passed over. Empty text when nothing matches.
    virtual std::string FirstFileName(const std::string& path) = 0;
    // True when path names an existing ordinary file: not a directory, not hidden, not system.
    virtual bool OrdinaryFileExists(const std::string& path) = 0;
};

namespace FileAttribute {
constexpr unsigned ReadOnly = 0x01;
constexpr unsigned Hidden = 0x02;
constexpr unsigned System = 0x04;
constexpr unsigned Volume = 0x08;
constexpr unsigned Directory = 0x10;
constexpr unsigned Archive = 0x20;
// An entry with any of these is not an ordinary file.
constexpr unsigned NotOrdinary = Hidden | System | Volume | Directory;
}  // namespace FileAttribute

// A path that names its drive (C:\...) or its server (\\server\...) from the start,
// so that no current directory takes part in finding it.
inline bool IsFullPath(const std::string& path) {
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':' && path[2] == '\\';
    return drive || path.rfind("\\\\", 0) == 0;
}
