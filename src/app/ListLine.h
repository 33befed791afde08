// A list line shows one entry as: description, " (", path, ")" (the form of the user's language,
// which keeps these parts). Nothing is trimmed or escaped.
#pragma once
#include <string>

std::string MakeListLine(const std::string& description, const std::string& path);

// The path part (wantPath true) or the description part of a list line. Only the first "("
// and the line's last character are used, so a path with parentheses comes back whole; a
// description that holds "(" is cut there. A line with no room for the part asked for (no
// "(", or one at its very start) raises 5 "Invalid procedure call or argument".
std::string SplitListLine(const std::string& line, bool wantPath);
