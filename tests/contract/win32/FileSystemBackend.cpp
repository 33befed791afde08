#include "contract/FileSystemBackend.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "platform/win32/Win32FileSystem.h"

namespace {
// A folder of this process's own in the temporary folder; everything made in it is removed
// again, last made first, with the attributes that would stop a delete cleared.
class Win32Backend : public FileSystemBackend {
public:
    Win32Backend() {
        char temp[MAX_PATH] = "";
        const DWORD length = GetTempPathA(MAX_PATH, temp);
        if (length == 0 || length >= MAX_PATH) throw std::runtime_error("no temporary folder");
        m_folder = std::string(temp, length) + "QuorlinContract-" +
                   std::to_string(GetCurrentProcessId());
        char current[MAX_PATH] = "";
        GetCurrentDirectoryA(MAX_PATH, current);
        m_previousDirectory = current;
        AddDirectory(m_folder);
    }
    ~Win32Backend() override {
        SetCurrentDirectoryA(m_previousDirectory.c_str());
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            SetFileAttributesA(it->path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (it->directory)
                RemoveDirectoryA(it->path.c_str());
            else
                DeleteFileA(it->path.c_str());
        }
    }

    IFileSystem& Files() override { return m_files; }
    const std::string& Folder() const override { return m_folder; }
    void AddFile(const std::string& path, unsigned attributes) override {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
        CloseHandle(file);
        m_made.push_back({path, false});
        if (attributes && !SetFileAttributesA(path.c_str(), attributes))
            throw std::runtime_error("cannot set the attributes of " + path);
    }
    void AddDirectory(const std::string& path) override {
        if (!CreateDirectoryA(path.c_str(), nullptr))
            throw std::runtime_error("cannot create " + path);
        m_made.push_back({path, true});
    }
    void ChangeDirectory(const std::string& path) override {
        if (!SetCurrentDirectoryA(path.c_str()))
            throw std::runtime_error("cannot change to " + path);
    }

private:
    struct Made {
        std::string path;
        bool directory;
    };
    Win32FileSystem m_files;
    std::string m_folder;
    std::string m_previousDirectory;
    std::vector<Made> m_made;
};
}  // namespace

std::unique_ptr<FileSystemBackend> MakeFileSystemBackend() {
    return std::make_unique<Win32Backend>();
}
