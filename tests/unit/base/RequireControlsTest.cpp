#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/RequireControls.h"
#include "platform/portable/HeadlessToolkit.h"

namespace {

TEST(RequireControls, AMisspeltNameAmongTheNamesAFormUsesFailsAtOnce) {
    HeadlessToolkit toolkit;
    FormEvents events;
    const FormSpec layout{.className = "T",
                          .controls = {{.name = "lbxItems", .kind = ControlKind::ListBox},
                                       {.name = "mnuPop", .kind = ControlKind::Menu}}};
    const auto form = toolkit.CreateForm(layout, events);
    EXPECT_NO_THROW(RequireControls(*form, {"lbxItems", "mnuPop"}));
    EXPECT_THROW(RequireControls(*form, {"lbxItems", "mnuPpo"}), std::logic_error);
}

}  // namespace
