// Entries that the domain sets by Group Policy, read-only and shown above the machine's own
// list. The administrative template (policy/quorlin.admx) writes them as the values of one key
// below SOFTWARE\Policies, which the Group Policy client empties when the policy is withdrawn
// and which both registry views of 64-bit Windows share: each value's name is an entry's
// description, its text the path or command line.
#pragma once
#include <cstddef>
#include <vector>

#include "store/StoredList.h"

class IRegistry;

// Below HKEY_LOCAL_MACHINE.
inline constexpr const char* PolicyKeyPath = "SOFTWARE\\Policies\\Torvane\\Quorlin\\Entries";
// The key that a watch follows for the policy: the program's own key below SOFTWARE\Policies,
// which a policy creates and removes whole.
inline constexpr const char* PolicyWatchPath = "SOFTWARE\\Policies\\Torvane";

// The longest list line that an entry may make (description + " (" + path + ")"), in
// characters as Windows counts them (UTF-16 units: two for a character beyond the first 65,536,
// whatever its number of bytes in the program's text): what an edit field takes by default and
// the longest command line Windows starts.
inline constexpr std::size_t MaxLineLength = 32767;

// Whether the entry's line, description + " (" + path + ")", is at most MaxLineLength long.
bool FitsOneLine(std::string_view description, std::string_view path);

// The policy's entries in the order the registry enumerates the values. A value that is not
// text (REG_SZ or REG_EXPAND_SZ), has no name or no text, holds a NUL inside its text, or makes
// a line longer than MaxLineLength is skipped; a key that is missing or cannot be read gives
// the entries read so far, or none. Nothing is raised or shown.
std::vector<EntryTexts> ReadPolicyEntries(IRegistry& registry);
