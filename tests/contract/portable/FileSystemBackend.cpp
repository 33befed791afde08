#include "contract/FileSystemBackend.h"

#include "platform/portable/MemoryFileSystem.h"

namespace {
class MemoryBackend : public FileSystemBackend {
public:
    IFileSystem& Files() override { return m_files; }
    const std::string& Folder() const override { return m_folder; }
    void AddFile(const std::string& path, unsigned attributes) override {
        m_files.AddFile(path, attributes);
    }
    void AddDirectory(const std::string& path) override { m_files.AddDirectory(path); }
    void ChangeDirectory(const std::string& path) override { m_files.ChangeDirectory(path); }

private:
    MemoryFileSystem m_files{"C:\\"};
    std::string m_folder = "C:\\QuorlinContract";
};
}  // namespace

std::unique_ptr<FileSystemBackend> MakeFileSystemBackend() {
    return std::make_unique<MemoryBackend>();
}
