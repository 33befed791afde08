// Reading the list away from the window's thread, on a registry key object of the reader's own
// that shows no box: what it would have shown is kept beside the entries it read, for the
// window's thread to show. A reader is used by one thread at a time.
#pragma once
#include <exception>
#include <string>
#include <vector>

#include "store/StoredList.h"

// A box the read would have shown, as the key object asked for it.
struct HeldBox {
    std::string text;
    unsigned style = 0;
    std::string title;
};

// The next part of a read: the entries that follow those of the parts before, in index order,
// and the boxes their read would have shown, in order. The last part also tells whether the
// store was there and how the read failed, if it did (the entries before the failure are in).
struct ListPart {
    std::vector<EntryTexts> entries;
    std::vector<EntryStamp> stamps;  // beside the entries
    std::vector<HeldBox> boxes;
    bool last = false;
    bool found = false;
    std::exception_ptr failure;
};

class ListReader {
public:
    virtual ~ListReader() = default;
    // The next part; not called again after the last.
    virtual ListPart Next() = 0;
};
