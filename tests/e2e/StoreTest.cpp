/*
 * Writes the program's entries through RegTool, each under its own mdb key numbered from 0, with
 * their count under AppInfo; the fixture deletes the store around every test.
 */
#include "StoreTest.h"

#include "RegTool.h"

void WriteEntries(const std::vector<Entry>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string key = kFilePaths + "\\mdb" + std::to_string(i);
        RegTool::Add(key, "Name", "REG_SZ", entries[i].path);
        RegTool::Add(key, "Desc", "REG_SZ", entries[i].description);
    }
    RegTool::Add(kAppInfo, "mdbCount", "REG_SZ", std::to_string(entries.size()));
}

void StoreTest::SetUp() { RegTool::Delete(kStore); }
void StoreTest::TearDown() { RegTool::Delete(kStore); }
