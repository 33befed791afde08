// The file dialog's filter list: every "|" becomes a NUL and nothing else changes, and the
// dialog is always handed the converted list followed by the two NULs that end it, whatever
// the list holds (empty items, NULs of its own, a missing last pattern).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "dialogs/DialogFilter.h"
#include "dialogs/cDialog.h"
#include "platform/portable/ScriptedCommonDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string list(reinterpret_cast<const char*>(data), size);
    const std::string converted = ToDialogFilter(list);
    FUZZ_CHECK(converted.size() == list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        FUZZ_CHECK(converted[i] == (list[i] == '|' ? '\0' : list[i]));

    ScriptedCommonDialog dialogs;
    dialogs.ScriptCancel();
    cDialog dialog(dialogs);
    dialog.SetFilter(list);
    dialog.SetModeOpen(size % 2 == 0);
    FUZZ_CHECK(dialog.Action().empty());
    FUZZ_CHECK(dialogs.shown.size() == 1);
    const std::string handed = dialogs.shown[0].request.filter;
    const std::string expected = list.empty() ? std::string("All Files\0*.*", 13) : converted;
    FUZZ_CHECK(handed == expected + std::string(2, '\0'));
    return 0;
}
