// The program's registry data, written with reg.exe. Every scenario starts on a machine where
// the program has never run and leaves it so.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline const std::string kStore = "HKLM\\SOFTWARE\\Torvane";
inline const std::string kAppInfo = kStore + "\\AppInfo";
inline const std::string kFilePaths = kStore + "\\FilePaths";

struct Entry {
    std::string description;
    std::string path;
};

// The entries, in this order, and their count, as the program itself writes them.
void WriteEntries(const std::vector<Entry>& entries);

class StoreTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
