// Where the store keeps the list, for the store's own files (EntryStore.h describes the layout).
#pragma once
#include <string>

namespace StoreLayout {

inline const std::string StorePath = "SOFTWARE\\Torvane";
inline const std::string AppInfoKey = StorePath + "\\AppInfo";
inline const std::string FilePathsKey = StorePath + "\\FilePaths";

inline std::string EntryName(int index) { return "mdb" + std::to_string(index); }
inline std::string EntryKey(int index) { return FilePathsKey + "\\" + EntryName(index); }

}  // namespace StoreLayout
