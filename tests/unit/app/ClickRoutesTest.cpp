#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ClickRoutes.h"
#include "app/MainLayout.h"
#include "app/MainControls.h"
#include "platform/portable/HeadlessToolkit.h"

namespace {

using namespace MainControl;

class ClickRoutesTest : public testing::Test {
protected:
    HeadlessToolkit toolkit;
    FormEvents events;
    std::unique_ptr<IForm> form = toolkit.CreateForm(MainLayout(), events);
};

TEST_F(ClickRoutesTest, RunsTheHandlerOfTheControlClicked) {
    std::string ran;
    const ClickRoutes routes(*form, {{cmdAdd, [&] { ran += "add;"; }}, {cmdSave, [&] { ran += "save;"; }}});
    EXPECT_TRUE(routes.Click(cmdSave));
    EXPECT_TRUE(routes.Click(cmdAdd));
    EXPECT_FALSE(routes.Click(cmdAbout));
    EXPECT_EQ(ran, "save;add;");
}

TEST_F(ClickRoutesTest, AMisspeltOrRepeatedNameFailsWhenTheTableIsBuilt) {
    EXPECT_THROW(ClickRoutes(*form, {{cmdAdd, [] {}}, {"cmdSvae", [] {}}}), std::logic_error);
    EXPECT_THROW(ClickRoutes(*form, {{cmdAdd, [] {}}, {cmdAdd, [] {}}}), std::logic_error);
}

}  // namespace
