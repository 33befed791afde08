// The names of the store's keys and values, for the store's own files (EntryStore.h describes
// the layout). Other tools and older copies of the program read the same names.
#pragma once
#include <string>

namespace StoreLayout {

inline const std::string StoreParentKey = "SOFTWARE";
inline const std::string StoreName = "Torvane";
inline const std::string StorePath = StoreParentKey + "\\" + StoreName;
inline const std::string AppInfoName = "AppInfo";
inline const std::string FilePathsName = "FilePaths";
inline const std::string AppInfoKey = StorePath + "\\" + AppInfoName;
inline const std::string FilePathsKey = StorePath + "\\" + FilePathsName;

inline std::string EntryName(int index) { return "mdb" + std::to_string(index); }
inline std::string EntryKey(int index) { return FilePathsKey + "\\" + EntryName(index); }

// The values of AppInfo.
inline const std::string AppNameValue = "AppName";
inline const std::string AuthorValue = "Author";
inline const std::string CountValue = "mdbCount";
inline const std::string UninstallValue = "uninstall";
inline const std::string VersionValue = "version";

// The values of an entry's key: its path or command line, and its description.
inline const std::string PathValue = "Name";
inline const std::string DescriptionValue = "Desc";

}  // namespace StoreLayout
