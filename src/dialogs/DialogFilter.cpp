#include "dialogs/DialogFilter.h"

#include <algorithm>

std::string ToDialogFilter(std::string list) {
    std::replace(list.begin(), list.end(), '|', '\0');
    return list;
}
