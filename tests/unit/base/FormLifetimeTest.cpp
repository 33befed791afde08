// A form's way to its end: a close asked under a box waits for the loop and keeps the result
// it was asked with; QueryUnload may keep the form; an ended form refuses every close.
#include <gtest/gtest.h>

#include "platform/FormLifetime.h"
#include "platform/Forms.h"

namespace {

struct Keeping : FormEvents {
    bool keep = false;
    bool QueryUnload() override { return keep; }
};

class FormLifetimeTest : public testing::Test {
protected:
    ModalState modal;
    Keeping events;
    FormLifetime lifetime{modal, events};
};

TEST_F(FormLifetimeTest, ACloseUnderABoxIsCarriedOutWithItsResultOnceTheBoxHasGone) {
    for (ModalResult how : {ModalResult::Ok, ModalResult::Cancel, ModalResult::Closed}) {
        ModalState state;
        FormLifetime form(state, events);
        form.Open();
        {
            ModalScope box(state);
            EXPECT_FALSE(form.Close(how));
            EXPECT_TRUE(form.CloseHeld());
            EXPECT_FALSE(form.HeldCloseDue()) << "the handler under the box still runs";
            EXPECT_EQ(form.QueryUnloadCount(), 0);
        }
        ASSERT_EQ(form.HeldCloseDue(), how);
        EXPECT_TRUE(form.Close(*form.HeldCloseDue()));
        EXPECT_FALSE(form.CloseHeld());
        EXPECT_EQ(form.Result(), how);
    }
}

// A form opened over a box counts only what comes up above it.
TEST_F(FormLifetimeTest, AFormOpenedOverABoxClosesAtItsOwnDepth) {
    ModalScope below(modal);
    lifetime.Open();
    EXPECT_TRUE(lifetime.Close(ModalResult::Ok));
    EXPECT_EQ(lifetime.Result(), ModalResult::Ok);
}

TEST_F(FormLifetimeTest, QueryUnloadKeepsTheFormAndItsResult) {
    lifetime.Open();
    events.keep = true;
    EXPECT_FALSE(lifetime.Close(ModalResult::Ok));
    EXPECT_FALSE(lifetime.CloseHeld());
    EXPECT_EQ(lifetime.Result(), ModalResult::Closed);
    events.keep = false;
    EXPECT_TRUE(lifetime.Close(ModalResult::Cancel));
    EXPECT_EQ(lifetime.Result(), ModalResult::Cancel);
    EXPECT_EQ(lifetime.QueryUnloadCount(), 2);

    lifetime.Ended();
    EXPECT_FALSE(lifetime.Close(ModalResult::Ok)) << "an ended form is not asked again";
    EXPECT_EQ(lifetime.QueryUnloadCount(), 2);
    EXPECT_EQ(lifetime.Result(), ModalResult::Cancel);
}

TEST_F(FormLifetimeTest, TheEndOfEachScopeWakesTheLoop) {
    int woken = 0;
    modal.scopeEnded = [&] { ++woken; };
    {
        ModalScope box(modal);
        ModalScope form(modal);
        EXPECT_EQ(modal.depth, 2);
    }
    EXPECT_EQ(modal.depth, 0);
    EXPECT_EQ(woken, 2);
}

}  // namespace
