// What the program relies on from the forms toolkit, checked on the headless forms and on real
// windows alike.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "contract/FormsBackend.h"
#include "contract/OptionsDialog.h"
#include "contract/RegistryBackend.h"
#include "platform/OwnedRegKey.h"
#include "platform/RegValue.h"
#include "platform/Twips.h"

namespace {

constexpr unsigned StmGetIcon = 0x0171;

const std::vector<ControlSpec> kControls = {
    {.name = "fraBox", .kind = ControlKind::Frame, .caption = "Box", .left = 60, .top = 60,
     .width = 4000, .height = 2600},
    {.name = "lblName", .kind = ControlKind::Label, .container = "fraBox", .caption = "Name:",
     .left = 120, .top = 240, .width = 1200, .height = 255, .fontBold = true,
     .rgbColour = 0x000080},
    {.name = "txtName", .kind = ControlKind::TextBox, .container = "fraBox", .caption = "first",
     .left = 1400, .top = 240, .width = 2000, .height = 315, .tabIndex = 0},
    {.name = "lbxItems", .kind = ControlKind::ListBox, .container = "fraBox", .left = 120,
     .top = 700, .width = 3000, .height = 1200, .tabIndex = 1},
    {.name = "cmdGo", .kind = ControlKind::CommandButton, .caption = "&Go", .left = 4200,
     .top = 120, .width = 600, .height = 375, .tabIndex = 2},
    {.name = "cmdOff", .kind = ControlKind::CommandButton, .caption = "Off", .left = 4200,
     .top = 600, .width = 600, .height = 375, .flags = Ctl::Disabled, .tabIndex = 3},
    {.name = "chkKeep", .kind = ControlKind::CheckBox, .container = "fraBox", .caption = "&Keep",
     .left = 120, .top = 2000, .width = 2000, .height = 255, .tabIndex = 4},
    {.name = "picIcon", .kind = ControlKind::PictureBox, .left = 4200, .top = 1100, .width = 480,
     .height = 480},
    {.name = "linRule", .kind = ControlKind::Line, .left = 60, .top = 2800, .width = 4000,
     .height = 2800, .rgbColour = 0x808080, .lineWidth = 2},
    {.name = "mnuPop", .kind = ControlKind::Menu, .caption = "&Pop", .flags = Ctl::Invisible},
    {.name = "mnuOne", .kind = ControlKind::MenuItem, .container = "mnuPop", .caption = "&One"},
};
const FormSpec kForm{.className = "QuorlinFormsContract",
                     .caption = "Contract",
                     .clientWidth = 5000,
                     .clientHeight = 3000,
                     .style = FormStyle::FixedSingle | FormStyle::KeyPreview,
                     .controls = kControls};

const std::vector<ControlSpec> kDialogControls = {
    {.name = "cmdOK", .kind = ControlKind::CommandButton, .caption = "OK", .left = 120, .top = 120,
     .width = 1000, .height = 345, .flags = Ctl::Default, .tabIndex = 0},
};
const FormSpec kDialog{.className = "QuorlinFormsContractDialog",
                       .caption = "Dialog",
                       .clientWidth = 1500,
                       .clientHeight = 600,
                       .style = FormStyle::Modal,
                       .controls = kDialogControls};

// Settings in a key of the test's own below the current user's (the contract's registry),
// removed with the key afterwards.
struct WorkSettings {
    RegistryBackend backend = MakeRegistryBackend();
    IRegistry& reg = *backend.registry;
    Settings settings{reg, backend.root, backend.workKey};

    ~WorkSettings() {
        // The parent goes only when left empty; a work key left behind, the registry suite's
        // set-up would report.
        (void)reg.DeleteKey(backend.root, backend.workKey);
        (void)reg.DeleteKey(backend.root, backend.workKey.substr(0, backend.workKey.rfind('\\')));
    }
    // The type a setting is stored as.
    std::uint32_t TypeOf(const std::string& name) {
        OwnedRegKey key(reg);
        if (key.Open(backend.root, backend.workKey, Reg::KeyQueryValue) != Reg::Success)
            return Reg::None;
        return ReadRegValue(reg, key.Get(), name).type;
    }
};

struct Events : FormEvents {
    std::vector<std::string> log;
    std::vector<std::string> clicks;
    std::function<void()> onLoad;
    std::function<void(int)> onKey;
    void Load() override {
        log.push_back("Load");
        if (onLoad) onLoad();
    }
    bool QueryUnload() override {
        log.push_back("QueryUnload");
        return false;
    }
    void Click(const std::string& control) override { clicks.push_back(control); }
    void KeyDown(int keyCode, int) override {
        if (onKey) onKey(keyCode);
    }
};

class FormsContract : public testing::Test {
protected:
    FormsBackend backend = MakeFormsBackend();
    IToolkit& toolkit = *backend.toolkit;
    Events events;
    std::unique_ptr<IForm> form = toolkit.CreateForm(kForm, events);
};

TEST_F(FormsContract, AControlNamedByALabelTheTableLacksIsRefused) {
    for (const char* label : {"lblMissing", "cmdGo"}) {
        std::vector<ControlSpec> controls = {
            {.name = "cmdGo", .kind = ControlKind::CommandButton, .caption = "&Go", .left = 120,
             .top = 120, .width = 600, .height = 375, .tabIndex = 0},
            {.name = "txtName", .kind = ControlKind::TextBox, .left = 120, .top = 600,
             .width = 2000, .height = 315, .tabIndex = 1},
        };
        controls[1].label = label;
        const FormSpec layout{.className = "QuorlinFormsContractLabel",
                              .caption = "Label",
                              .clientWidth = 3000,
                              .clientHeight = 1200,
                              .controls = controls};
        Events none;
        EXPECT_THROW(toolkit.CreateForm(layout, none), std::logic_error) << label;
    }
}

TEST_F(FormsContract, CaptionsComeFromTheTableAndAreSetPerKind) {
    for (const char* name : {"fraBox", "lblName", "cmdGo", "mnuOne"}) {
        SCOPED_TRACE(name);
        std::string fromTable;
        for (const ControlSpec& c : kControls)
            if (c.name == std::string(name)) fromTable = c.caption;
        EXPECT_EQ(form->Caption(name), fromTable);
        form->SetCaption(name, "New &caption");
        EXPECT_EQ(form->Caption(name), "New &caption");
    }
}

// A text box has one text, whichever name it is read or set by.
TEST_F(FormsContract, ATextBoxsTextIsItsCaption) {
    EXPECT_EQ(form->Text("txtName"), "first");
    EXPECT_EQ(form->Caption("txtName"), "first");
    form->SetText("txtName", "C:\\db\\orders.mdb");
    EXPECT_EQ(form->Caption("txtName"), "C:\\db\\orders.mdb");
    form->SetCaption("txtName", "");
    EXPECT_EQ(form->Text("txtName"), "");
}

// Text of any script comes back whole from every control that holds text: Cyrillic, CJK,
// Arabic, an emoji (beyond the first 65,536 characters) and a letter with a combining accent.
TEST_F(FormsContract, TextInAnyScriptIsKeptWhole) {
    const std::string texts[] = {"Отчёт", "東京の報告", "تقرير", "😀 smile", "Zoe\u0308 – café"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        form->SetText("txtName", text);
        EXPECT_EQ(form->Text("txtName"), text);
        for (const char* name : {"lblName", "cmdGo", "fraBox", "mnuOne"}) {
            form->SetCaption(name, text);
            EXPECT_EQ(form->Caption(name), text) << name;
        }
        form->ListAddItem("lbxItems", text + " (C:\\" + text + ".mdb)");
        form->ListInsertItem("lbxItems", 0, text);
        EXPECT_EQ(form->ListItem("lbxItems", 0), text);
        EXPECT_EQ(form->ListItem("lbxItems", form->ListCount("lbxItems") - 1),
                  text + " (C:\\" + text + ".mdb)");
        form->SetListIndex("lbxItems", 0);
        EXPECT_EQ(form->Text("lbxItems"), text);
    }
}

TEST_F(FormsContract, EnabledStateStartsFromTheTableAndFollowsEachSet) {
    EXPECT_FALSE(form->Enabled("cmdOff"));
    for (const char* name : {"lblName", "txtName", "lbxItems", "cmdGo", "mnuOne", "fraBox"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(form->Enabled(name));
        form->SetEnabled(name, false);
        EXPECT_FALSE(form->Enabled(name));
        form->SetEnabled(name, true);
        EXPECT_TRUE(form->Enabled(name));
    }
}

// A form starts at the density the toolkit read from the screen; only a move to another
// monitor changes its own.
TEST_F(FormsContract, ANewFormIsAtTheScreensDensity) {
    EXPECT_EQ(form->TwipsPerPixelX(), toolkit.TwipsPerPixelX());
    EXPECT_EQ(form->TwipsPerPixelY(), toolkit.TwipsPerPixelY());
}

TEST_F(FormsContract, OuterHeightIsSetAndReadInTwips) {
    for (int pixels : {200, 331}) {
        const int twips = RoundHalfEven(pixels * toolkit.TwipsPerPixelY());
        form->SetHeight(twips);
        EXPECT_EQ(form->Height(), twips);
    }
}

// Setting the client area's height leaves the frame as it is.
TEST_F(FormsContract, ClientHeightIsSetAndReadInTwipsBesideTheFrame) {
    const int frame = form->Height() - form->ClientHeight();
    EXPECT_GT(frame, 0);
    for (int pixels : {200, 331}) {
        const int twips = RoundHalfEven(pixels * toolkit.TwipsPerPixelY());
        form->SetClientHeight(twips);
        EXPECT_EQ(form->ClientHeight(), twips);
        EXPECT_EQ(form->Height() - form->ClientHeight(), frame);
    }
}

TEST_F(FormsContract, ListLinesSelectionAndText) {
    EXPECT_EQ(form->ListCount("lbxItems"), 0);
    EXPECT_EQ(form->ListIndex("lbxItems"), -1);
    EXPECT_EQ(form->Text("lbxItems"), "");
    for (const char* line : {"b (2)", "a (1)", "c (3)"}) form->ListAddItem("lbxItems", line);
    ASSERT_EQ(form->ListCount("lbxItems"), 3);
    EXPECT_EQ(form->ListItem("lbxItems", 0), "b (2)") << "lines stay in the order added";
    EXPECT_EQ(form->ListItem("lbxItems", 3), "");
    EXPECT_EQ(form->ListItem("lbxItems", -1), "");

    form->SetListIndex("lbxItems", 2);
    EXPECT_EQ(form->ListIndex("lbxItems"), 2);
    EXPECT_EQ(form->Text("lbxItems"), "c (3)");
    form->SetListIndex("lbxItems", 3);
    EXPECT_EQ(form->ListIndex("lbxItems"), -1);
    EXPECT_EQ(form->Text("lbxItems"), "");

    form->SetListIndex("lbxItems", 0);
    form->ListClear("lbxItems");
    EXPECT_EQ(form->ListCount("lbxItems"), 0);
    EXPECT_EQ(form->ListIndex("lbxItems"), -1);
    EXPECT_EQ(form->Text("lbxItems"), "");
}

// A list changed while its drawing is held (nested holds, on a hidden form and on a shown one)
// has every change once the holds end, and the form stays as shown or hidden as it was.
TEST_F(FormsContract, AListChangedWhileItsDrawingIsHeldEndsAsChanged) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown) form->Show();
        form->ListAddItem("lbxItems", "old");
        {
            const DrawingHeld outer(*form, "lbxItems");
            form->ListClear("lbxItems");
            {
                const DrawingHeld inner(*form, "lbxItems");
                for (const char* line : {"b (2)", "a (1)"}) form->ListAddItem("lbxItems", line);
            }
            form->ListAddItem("lbxItems", "c (3)");
            form->SetListIndex("lbxItems", 1);
        }
        ASSERT_EQ(form->ListCount("lbxItems"), 3);
        EXPECT_EQ(form->ListItem("lbxItems", 0), "b (2)");
        EXPECT_EQ(form->ListItem("lbxItems", 2), "c (3)");
        EXPECT_EQ(form->Text("lbxItems"), "a (1)");
        EXPECT_EQ(form->Visible(), shown);
        form->ListClear("lbxItems");
    }
}

TEST_F(FormsContract, ShownHiddenMinimisedAndRestored) {
    EXPECT_FALSE(form->Visible()) << "a form is made hidden";
    form->Show();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->WindowState(), 0);
    form->SetWindowState(1);
    EXPECT_EQ(form->WindowState(), 1);
    form->SetWindowState(0);
    EXPECT_EQ(form->WindowState(), 0);
    form->Hide();
    EXPECT_FALSE(form->Visible());
}

TEST_F(FormsContract, ModalFormRunsLoadAsModalAndEndsWhenUnloaded) {
    Events dialogEvents;
    auto dialog = toolkit.CreateForm(kDialog, dialogEvents);
    bool modalDuring = false;
    dialogEvents.onLoad = [&] {
        modalDuring = toolkit.ModalActive();
        dialog->Unload();
    };
    form->Show();
    EXPECT_FALSE(toolkit.ModalActive());
    toolkit.ShowModal(*dialog, form.get());
    EXPECT_TRUE(modalDuring);
    EXPECT_FALSE(toolkit.ModalActive());
    EXPECT_TRUE(dialog->Unloaded());
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(dialogEvents.log, (std::vector<std::string>{"Load", "QueryUnload"}));
    EXPECT_FALSE(form->Unloaded());

    form->Unload();
    form->Unload();
    EXPECT_TRUE(form->Unloaded());
    EXPECT_EQ(events.log, std::vector<std::string>{"QueryUnload"}) << "asked once";
}

// A close asked while a modal form of the window is up (another program's, the icon's menu)
// waits until the handler that showed the modal form has returned.
TEST_F(FormsContract, ACloseUnderAModalFormWaitsForTheHandlerThatShowedIt) {
    Events dialogEvents;
    auto dialog = toolkit.CreateForm(kDialog, dialogEvents);
    dialogEvents.onLoad = [&] {
        form->Unload();
        form->Unload();
        events.log.push_back(form->Unloaded() ? "closed under the dialog" : "held");
        dialog->Unload();
    };
    events.onLoad = [&] {
        toolkit.ShowModal(*dialog, form.get());
        events.log.push_back(form->Unloaded() ? "closed under the handler" : "handler returns");
    };
    toolkit.Run(*form);
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"Load", "held", "handler returns", "QueryUnload"}));
    EXPECT_TRUE(form->Unloaded());
    EXPECT_TRUE(dialog->Unloaded());
}

// A dialog made of a table and an events class, bound to two settings of the current user,
// shows them as stored and ends as the user ends it, and ShowModal says how: OK stores what the
// controls hold, each as the type the settings choose (a "%" in the folder stays plain text);
// Cancel and the close box store nothing.
TEST_F(FormsContract, ADialogBoundToSettingsEndsAsTheUserEndsItAndOnlyOKStoresThem) {
    WorkSettings work;
    const struct {
        const char* how;
        ModalResult result;
        bool keepLog;
        std::string folder;
    } cases[] = {
        {"OK", ModalResult::Ok, true, "%TEMP%\\logs"},
        {"Cancel", ModalResult::Cancel, false, "C:\\old"},
        {"close box", ModalResult::Closed, false, "C:\\old"},
    };
    form->Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        work.settings.WriteFlag(OptionsDialog::KeepLog, false);
        work.settings.WriteText(OptionsDialog::LogFolder, "C:\\old");
        OptionsDialog dialog(toolkit, work.settings);
        IForm& up = dialog.Form();
        bool modalDuring = false;
        backend.duringModal([&] {
            modalDuring = toolkit.ModalActive();
            EXPECT_TRUE(up.Visible());
            EXPECT_FALSE(up.Checked(OptionsDialog::chkKeepLog));
            EXPECT_EQ(up.Text(OptionsDialog::txtFolder), "C:\\old");
            EXPECT_FALSE(up.Enabled(OptionsDialog::txtFolder));
            backend.click(up, OptionsDialog::chkKeepLog);
            EXPECT_TRUE(up.Checked(OptionsDialog::chkKeepLog));
            EXPECT_TRUE(up.Enabled(OptionsDialog::txtFolder)) << "the box's click was raised";
            up.SetText(OptionsDialog::txtFolder, "%TEMP%\\logs");
            if (c.result == ModalResult::Closed)
                backend.closeBox(up);
            else
                backend.click(up, c.result == ModalResult::Ok ? OptionsDialog::cmdOK
                                                              : OptionsDialog::cmdCancel);
        });
        EXPECT_EQ(dialog.Show(*form), c.result);
        EXPECT_TRUE(modalDuring);
        EXPECT_TRUE(up.Unloaded());
        EXPECT_FALSE(toolkit.ModalActive());
        EXPECT_EQ(work.settings.ReadFlag(OptionsDialog::KeepLog, !c.keepLog), c.keepLog);
        EXPECT_EQ(work.settings.ReadText(OptionsDialog::LogFolder, ""), c.folder);
        EXPECT_EQ(work.TypeOf(OptionsDialog::KeepLog), Reg::Dword);
        EXPECT_EQ(work.TypeOf(OptionsDialog::LogFolder), Reg::Sz);
    }
}

// A form keeps its own copy of its table, so a table made for one showing may go at once; and
// events that override neither Ok nor Cancel still end the dialog with its buttons.
TEST_F(FormsContract, AFormOutlivesTheTableItWasMadeFromAndItsButtonsEndIt) {
    const auto madeFor = [&](const std::string& caption, Events& events) {
        return toolkit.CreateForm(
            FormSpec{.className = "QuorlinFormsContractCopy",
                     .caption = "Copy of " + caption,
                     .clientWidth = 3000,
                     .clientHeight = 1500,
                     .style = FormStyle::Modal,
                     .controls = {{.name = "lbxItems", .kind = ControlKind::ListBox, .left = 120,
                                   .top = 120, .width = 1500, .height = 600, .tabIndex = 0},
                                  {.name = "chkKeep", .kind = ControlKind::CheckBox,
                                   .caption = "&Keep", .left = 1800, .top = 120, .width = 1000,
                                   .height = 255, .tabIndex = 1},
                                  {.name = "cmdOK", .kind = ControlKind::CommandButton,
                                   .caption = "OK", .left = 120, .top = 900, .width = 1000,
                                   .height = 345, .flags = Ctl::Default, .tabIndex = 2},
                                  {.name = "cmdCancel", .kind = ControlKind::CommandButton,
                                   .caption = "Cancel", .left = 1300, .top = 900, .width = 1000,
                                   .height = 345, .flags = Ctl::Cancel, .tabIndex = 3}}},
            events);
    };
    form->Show();
    for (const char* button : {"cmdOK", "cmdCancel"}) {
        SCOPED_TRACE(button);
        Events dialogEvents;
        const auto dialog = madeFor(button, dialogEvents);
        backend.duringModal([&] {
            EXPECT_EQ(dialog->Caption("chkKeep"), "&Keep");
            dialog->ListAddItem("lbxItems", "one");
            dialog->SetListIndex("lbxItems", 0);
            EXPECT_EQ(dialog->Text("lbxItems"), "one");
            backend.click(*dialog, "chkKeep");
            EXPECT_TRUE(dialog->Checked("chkKeep"));
            backend.click(*dialog, button);
        });
        EXPECT_EQ(toolkit.ShowModal(*dialog, form.get()),
                  std::string(button) == "cmdOK" ? ModalResult::Ok : ModalResult::Cancel);
        EXPECT_EQ(dialogEvents.clicks, std::vector<std::string>{"chkKeep"})
            << "the buttons raise Ok and Cancel, not Click";
        EXPECT_TRUE(dialog->Unloaded());
    }
}

// A check box is set and read, and a click turns it over and raises Click, as a button's does.
TEST_F(FormsContract, ACheckBoxIsSetAndReadAndAClickTurnsItOver) {
    form->Show();
    EXPECT_FALSE(form->Checked("chkKeep")) << "a check box is made clear";
    EXPECT_EQ(form->Caption("chkKeep"), "&Keep");
    form->SetChecked("chkKeep", true);
    EXPECT_TRUE(form->Checked("chkKeep"));
    form->SetChecked("chkKeep", false);
    EXPECT_FALSE(form->Checked("chkKeep"));
    for (bool after : {true, false}) {
        backend.click(*form, "chkKeep");
        EXPECT_EQ(form->Checked("chkKeep"), after);
    }
    backend.click(*form, "cmdGo");
    EXPECT_FALSE(form->Checked("chkKeep"));
    EXPECT_EQ(events.clicks, (std::vector<std::string>{"chkKeep", "chkKeep", "cmdGo"}));
    form->SetFocus("chkKeep");
    EXPECT_EQ(form->FocusedControl(), "chkKeep");
}

TEST_F(FormsContract, TheFormSeesAKeyBeforeTheControlAndTheControlStillGetsIt) {
    std::vector<std::string> seen;
    events.onKey = [&](int key) {
        seen.push_back(std::to_string(key) + " with text '" + form->Text("txtName") + "'");
    };
    form->Show();
    form->SetText("txtName", "");
    form->SetFocus("txtName");
    backend.pressKey(*form, "txtName", '4');
    backend.pressKey(*form, "txtName", '2');
    EXPECT_EQ(seen, (std::vector<std::string>{"52 with text ''", "50 with text '4'"}));
    EXPECT_EQ(form->Text("txtName"), "42");
}

TEST_F(FormsContract, ControlsAreFoundByNameAndFocusIsReadBack) {
    EXPECT_TRUE(form->HasControl("lbxItems"));
    EXPECT_TRUE(form->HasControl("mnuOne"));
    EXPECT_FALSE(form->HasControl("lbxitems_"));
    EXPECT_FALSE(form->HasControl(""));

    form->Show();
    for (const char* name : {"txtName", "cmdGo", "lbxItems"}) {
        form->SetFocus(name);
        EXPECT_EQ(form->FocusedControl(), name);
    }

    std::set<WindowHandle> handles;
    for (const char* name : {"fraBox", "lblName", "txtName", "lbxItems", "cmdGo", "picIcon"}) {
        const WindowHandle h = form->ControlHandle(name);
        EXPECT_NE(h, 0u) << name;
        EXPECT_NE(h, form->Handle()) << name;
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 6u) << "each control has its own handle";
}

TEST_F(FormsContract, DisablingTheFocusedControlLeavesTheFocusWithNone) {
    form->Show();
    form->SetFocus("cmdGo");
    form->SetEnabled("txtName", false);
    EXPECT_EQ(form->FocusedControl(), "cmdGo") << "another control's focus is kept";
    form->SetEnabled("cmdGo", false);
    EXPECT_EQ(form->FocusedControl(), "");
    form->SetEnabled("cmdGo", true);
    EXPECT_EQ(form->FocusedControl(), "") << "enabling gives no focus back";
}

TEST_F(FormsContract, PictureBoxAndWindowShowTheIconGiven) {
    form->SetPicture("picIcon", backend.icon);
    EXPECT_EQ(static_cast<WindowHandle>(form->SendToControl("picIcon", StmGetIcon, 0, 0)),
              backend.icon);
    form->SetIcon(backend.icon);
    EXPECT_EQ(form->IconHandle(), backend.icon);
}

// A message the form does not handle itself reaches the one listener for it, with its
// parameters, until the listener is replaced or stopped.
TEST_F(FormsContract, AMessageListenedForReachesItsListener) {
    constexpr unsigned Message = 0xC321;  // in the range of registered messages
    std::vector<std::string> heard;
    form->Listen(Message, Senders::LowerRightsToo, [&](std::uintptr_t w, std::intptr_t l) {
        heard.push_back("first " + std::to_string(w) + " " + std::to_string(l));
    });
    backend.deliver(*form, Message, 3, -4);
    form->Listen(Message, Senders::Equals, [&](std::uintptr_t, std::intptr_t) {
        heard.push_back("second");
    });
    backend.deliver(*form, Message, 0, 0);
    form->Listen(Message, Senders::Equals, nullptr);
    backend.deliver(*form, Message, 0, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 3 -4", "second"}));
}

}  // namespace
