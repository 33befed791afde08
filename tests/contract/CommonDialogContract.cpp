// The file dialogs as the program relies on them, on the stand-in and on the real dialogs
// alike: a confirmed file gives a non-zero result, its full path in the file buffer and its
// name in the title buffer, each ended by NUL; a cancel, or a path the buffer cannot hold,
// gives 0.
#include <gtest/gtest.h>

#include <string>

#include "contract/CommonDialogBackend.h"

namespace {

using namespace std::string_literals;

const std::string Caption = "Quorlin dialog contract";

std::string UpToNul(const std::string& buffer) { return buffer.substr(0, buffer.find('\0')); }

FileDialogRequest OpenRequest(CommonDialogBackend& backend, std::size_t fileCapacity = 250) {
    FileDialogRequest request;
    request.filter = "Databases (*.MDB)\0*.MDB\0All Files (*.*)\0*.*\0\0"s;
    request.filterIndex = 1;
    request.fileBuffer = std::string(fileCapacity, '\0');
    request.titleBuffer = std::string(255, '\0');
    request.initialDir = backend.Folder();
    request.title = Caption;
    request.flags = 0x1804;
    return request;
}

TEST(CommonDialogContract, OpenGivesThePathAndNameOfTheChosenFile) {
    const auto backend = MakeCommonDialogBackend();
    const std::string file = backend->MakeFile("orders.mdb");
    const FileDialogRequest request = OpenRequest(*backend);
    backend->WillType(Caption, file, file, "orders.mdb");

    const FileDialogAnswer answer = backend->Dialogs().ShowOpen(request);
    EXPECT_NE(answer.result, 0);
    ASSERT_EQ(answer.fileBuffer.size(), 250u);
    ASSERT_EQ(answer.titleBuffer.size(), 255u);
    EXPECT_EQ(UpToNul(answer.fileBuffer), file);
    EXPECT_EQ(UpToNul(answer.titleBuffer), "orders.mdb");

    const DialogSeen seen = backend->Seen();
    EXPECT_EQ(seen.filters, (std::vector<std::string>{"Databases (*.MDB)", "All Files (*.*)"}));
    EXPECT_EQ(seen.selectedFilter, 0);
}

TEST(CommonDialogContract, TheFileNameBoxStartsWithTheBuffersNameAndCancelGivesZero) {
    const auto backend = MakeCommonDialogBackend();
    FileDialogRequest request = OpenRequest(*backend);
    request.fileBuffer.replace(0, 10, "orders.mdb");
    backend->WillCancel(Caption);

    EXPECT_EQ(backend->Dialogs().ShowOpen(request).result, 0);
    EXPECT_EQ(backend->Seen().initialName, "orders.mdb");
}

TEST(CommonDialogContract, APathLongerThanTheFileBufferFailsTheDialog) {
    const auto backend = MakeCommonDialogBackend();
    const std::string file = backend->MakeFile("a-name-that-does-not-fit.mdb");
    const FileDialogRequest request = OpenRequest(*backend, 20);
    backend->WillType(Caption, file, file, "a-name-that-does-not-fit.mdb");

    EXPECT_EQ(backend->Dialogs().ShowOpen(request).result, 0);
}

TEST(CommonDialogContract, SaveAppendsTheDefaultExtensionToATypedName) {
    const auto backend = MakeCommonDialogBackend();
    FileDialogRequest request = OpenRequest(*backend);
    // A pattern with an extension of its own would be appended instead.
    request.filter = "All Files\0*.*\0\0"s;
    request.flags = 0x806;
    request.defaultExtension = "txt";
    const std::string folder = backend->Folder();
    backend->WillType(Caption, folder + "report", folder + "report.txt", "report.txt");

    const FileDialogAnswer answer = backend->Dialogs().ShowSave(request);
    EXPECT_NE(answer.result, 0);
    EXPECT_EQ(UpToNul(answer.fileBuffer), folder + "report.txt");
    EXPECT_EQ(UpToNul(answer.titleBuffer), "report.txt");
}

}  // namespace
