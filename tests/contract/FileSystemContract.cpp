// What the program asks of the file system, on the stand-in and on the real calls alike: the
// current directory, the directory search of one path, and whether an ordinary file exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contract/FileSystemBackend.h"

namespace {

class FileSystemContract : public testing::Test {
protected:
    void SetUp() override {
        backend = MakeFileSystemBackend();
        folder = backend->Folder();
        backend->AddFile(folder + "\\Orders.MDB", 0);
        backend->AddFile(folder + "\\locked.mdb", FileAttribute::ReadOnly | FileAttribute::Archive);
        backend->AddFile(folder + "\\hidden.mdb", FileAttribute::Hidden);
        backend->AddFile(folder + "\\system.mdb", FileAttribute::System);
        backend->AddDirectory(folder + "\\sub.mdb");
    }
    IFileSystem& files() { return backend->Files(); }

    std::unique_ptr<FileSystemBackend> backend;
    std::string folder;
};

struct Lookup {
    const char* path;      // below the test's folder
    const char* found;     // what the directory search gives
    bool ordinaryFile;     // what the existence test says
};

TEST_F(FileSystemContract, OnlyOrdinaryFilesAreFoundAndCount) {
    const Lookup cases[] = {
        {"\\Orders.MDB", "Orders.MDB", true},
        // The name comes back as the directory spells it, not as it was asked for.
        {"\\orders.mdb", "Orders.MDB", true},
        {"\\locked.mdb", "locked.mdb", true},
        {"\\hidden.mdb", "", false},
        {"\\system.mdb", "", false},
        {"\\sub.mdb", "", false},
        {"\\missing.mdb", "", false},
        {"\\missing\\Orders.MDB", "", false},
        {"", "", false},  // the folder itself
    };
    for (const Lookup& c : cases) {
        const std::string path = folder + c.path;
        EXPECT_EQ(files().FirstFileName(path), c.found) << path;
        EXPECT_EQ(files().OrdinaryFileExists(path), c.ordinaryFile) << path;
    }
}

TEST_F(FileSystemContract, RelativeNamesAreTakenFromTheCurrentDirectory) {
    backend->ChangeDirectory(folder);
    EXPECT_EQ(files().CurrentDirectory(), folder);
    EXPECT_EQ(files().FirstFileName("Orders.MDB"), "Orders.MDB");
    EXPECT_TRUE(files().OrdinaryFileExists("orders.mdb"));
    EXPECT_FALSE(files().OrdinaryFileExists("hidden.mdb"));

    backend->ChangeDirectory(folder + "\\sub.mdb");
    EXPECT_EQ(files().CurrentDirectory(), folder + "\\sub.mdb");
    EXPECT_EQ(files().FirstFileName("Orders.MDB"), "");
    EXPECT_FALSE(files().OrdinaryFileExists("Orders.MDB"));
}

}  // namespace
