// A small dialog made as every dialog is: a layout table and an events class, nothing of the
// toolkit. It shows its two settings as they are stored; OK stores what the controls hold, and
// Cancel and the close box leave them. A change that cannot be saved is said in a box, and the
// dialog stays.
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
        if (control == cmdOK) Save();
        if (control == cmdCancel) m_form->EndModal(ModalResult::Cancel);
    }

private:
    static const FormSpec& Layout() {
        using K = ControlKind;
        static const ControlSpec controls[] = {
            // name     kind              container caption          left  top  width height flags         tab
            {chkKeepLog, K::CheckBox,      "",       "&Keep a log",   120, 120, 2400, 255, 0,            0},
            {txtFolder,  K::TextBox,       "",       "",              120, 480, 2400, 315, 0,            1},
            {cmdOK,      K::CommandButton, "",       "OK",            120, 960, 1100, 345, Ctl::Default, 2},
            {cmdCancel,  K::CommandButton, "",       "Cancel",       1420, 960, 1100, 345, Ctl::Cancel,  3},
        };
        static const FormSpec layout{"QuorlinOptionsDialog", "Options", 2640, 1425, FormStyle::Modal, 0,
                                     controls, std::size(controls)};
        return layout;
    }
    // The folder is asked for only while a log is kept.
    void FollowCheck() { m_form->SetEnabled(txtFolder, m_form->Checked(chkKeepLog)); }
    void Save() {
        try {
            m_settings.WriteFlag(KeepLog, m_form->Checked(chkKeepLog));
            m_settings.WriteText(LogFolder, m_form->Text(txtFolder));
        } catch (const AppError& e) {
            m_toolkit.MsgBox(e.Description(), Mb::OkOnly | Mb::Exclamation, "");
            return;
        }
        m_form->EndModal(ModalResult::Ok);
    }

    IToolkit& m_toolkit;
    Settings& m_settings;
    std::unique_ptr<IForm> m_form;
};
