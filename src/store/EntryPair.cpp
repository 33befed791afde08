#include "store/EntryPair.h"

#include "platform/AppError.h"
#include "store/StoreLayout.h"

using StoreLayout::DescriptionValue;
using StoreLayout::PathValue;

namespace {

// Best effort: the write has already failed, and that failure is the one reported.
void PutBack(EntryPairKey& key, const std::string& name, const KeptValue* kept) {
    if (!kept) return;
    try {
        if (!kept->present)
            static_cast<void>(key.DeleteValue(name));
        else if (kept->text)
            static_cast<void>(key.WriteText(name, *kept->text, kept->type));
    } catch (const AppError&) {
    }
}

}  // namespace

long WriteEntryPair(EntryPairKey& key, const EntryPair& pair, const KeptValue* oldPath,
                    const KeptValue* oldDescription) {
    try {
        if (const long rc = key.WriteText(PathValue, pair.path, pair.pathType)) return rc;
        const long rc = key.WriteText(DescriptionValue, pair.description, pair.descriptionType);
        if (rc) PutBack(key, PathValue, oldPath);
        return rc;
    } catch (const AppError&) {
        // A write that raised may or may not have reached the key.
        PutBack(key, PathValue, oldPath);
        PutBack(key, DescriptionValue, oldDescription);
        throw;
    }
}
