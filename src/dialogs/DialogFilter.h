// The file dialogs' filter list: description and pattern pairs, every item separated from the
// next by "|", as callers write it; the dialogs take the items separated by NULs.
#pragma once
#include <string>

// Every "|" becomes a NUL; nothing is appended (the dialog call adds the two NULs that end the
// list).
std::string ToDialogFilter(std::string list);
