/*
 * Holds files as a map from a normalized path to the path as added and its attributes. Lookups,
 * additions and removals all go through Key, so letter case and relative paths make no difference.
 */
#include "platform/portable/MemoryFileSystem.h"

#include <cctype>

std::string MemoryFileSystem::Key(const std::string& path) const {
    std::string full = path;
    if (!IsFullPath(path)) {
        full = m_currentDirectory;
        // With current directory "C:\Data", "B.TXT" becomes "c:\data\b.txt".
        if (!full.empty() && full.back() != '\\') full += '\\';
        full += path;
    }
    for (char& c : full) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return full;
}

const MemoryFileSystem::Entry* MemoryFileSystem::Find(const std::string& path) const {
    auto it = m_entries.find(Key(path));
    return it == m_entries.end() ? nullptr : &it->second;
}

std::string MemoryFileSystem::FirstFileName(const std::string& path) {
    const Entry* entry = Find(path);
    if (!entry || (entry->attributes & FileAttribute::NotOrdinary)) return std::string();
    // The name keeps the case it was added with. Without a backslash, npos + 1 is 0 and the whole
    // path is returned.
    return entry->path.substr(entry->path.find_last_of('\\') + 1);
}

bool MemoryFileSystem::OrdinaryFileExists(const std::string& path) {
    const Entry* entry = Find(path);
    return entry && !(entry->attributes & FileAttribute::NotOrdinary);
}

void MemoryFileSystem::AddFile(const std::string& path, unsigned attributes) {
    m_entries[Key(path)] = Entry{path, attributes};
}

void MemoryFileSystem::Remove(const std::string& path) {
    m_entries.erase(Key(path));
}
