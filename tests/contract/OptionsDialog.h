// A small dialog made as every dialog is: a layout table and an events class, nothing of the
// toolkit. It shows its two settings as they are stored; OK stores what the controls hold, and
// Cancel and the close box leave them, ending the dialog as every form's events do. A change
// that cannot be saved is said in a box, and the dialog stays.
#pragma once
#include <memory>
#include <string>

#include "platform/AppError.h"
#include "platform/Forms.h"
#include "settings/Settings.h"

class OptionsDialog : public FormEvents {
public:
    static constexpr const char* chkKeepLog = "chkKeepLog";
    static constexpr const char* txtFolder = "txtFolder";
    static constexpr const char* cmdOK = "cmdOK";
    static constexpr const char* cmdCancel = "cmdCancel";

    // The settings' names.
    static constexpr const char* KeepLog = "KeepLog";
    static constexpr const char* LogFolder = "LogFolder";

    OptionsDialog(IToolkit& toolkit, Settings& settings)
        : m_toolkit(toolkit), m_settings(settings), m_form(toolkit.CreateForm(Layout(), *this)) {}

    IForm& Form() { return *m_form; }
    ModalResult Show(IForm& owner) { return m_toolkit.ShowModal(*m_form, &owner); }

    void Load() override {
        m_form->SetChecked(chkKeepLog, m_settings.ReadFlag(KeepLog, false));
        m_form->SetText(txtFolder, m_settings.ReadText(LogFolder, ""));
        FollowCheck();
    }
    void Click(const std::string& control) override {
        if (control == chkKeepLog) FollowCheck();
    }
    void Ok(IForm& form) override {
        try {
            m_settings.WriteFlag(KeepLog, m_form->Checked(chkKeepLog));
            m_settings.WriteText(LogFolder, m_form->Text(txtFolder));
        } catch (const AppError& e) {
            m_toolkit.MsgBox(e.Description(), Mb::OkOnly | Mb::Exclamation, "");
            return;
        }
        FormEvents::Ok(form);
    }

private:
    static FormSpec Layout() {
        using K = ControlKind;
        return {.className = "QuorlinOptionsDialog",
                .caption = "Options",
                .clientWidth = 2640,
                .clientHeight = 1425,
                .style = FormStyle::Modal,
                .controls = {
                    {.name = chkKeepLog, .kind = K::CheckBox, .caption = "&Keep a log", .left = 120,
                     .top = 120, .width = 2400, .height = 255, .tabIndex = 0},
                    {.name = txtFolder, .kind = K::TextBox, .left = 120, .top = 480, .width = 2400,
                     .height = 315, .tabIndex = 1},
                    {.name = cmdOK, .kind = K::CommandButton, .caption = "OK", .left = 120,
                     .top = 960, .width = 1100, .height = 345, .flags = Ctl::Default,
                     .tabIndex = 2},
                    {.name = cmdCancel, .kind = K::CommandButton, .caption = "Cancel", .left = 1420,
                     .top = 960, .width = 1100, .height = 345, .flags = Ctl::Cancel, .tabIndex = 3},
                }};
    }
    // The folder is asked for only while a log is kept.
    void FollowCheck() { m_form->SetEnabled(txtFolder, m_form->Checked(chkKeepLog)); }

    IToolkit& m_toolkit;
    Settings& m_settings;
    std::unique_ptr<IForm> m_form;
};
