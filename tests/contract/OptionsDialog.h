// A small dialog made as every dialog is: a layout table and an events class, nothing of the
// toolkit. Its options are taken from the controls by OK; Cancel and the close box leave them.
#pragma once
#include <memory>
#include <string>

#include "platform/Forms.h"

struct LogOptions {
    bool keepLog = false;
    std::string folder;
    bool operator==(const LogOptions&) const = default;
};

class OptionsDialog : public FormEvents {
public:
    static constexpr const char* chkKeepLog = "chkKeepLog";
    static constexpr const char* txtFolder = "txtFolder";
    static constexpr const char* cmdOK = "cmdOK";
    static constexpr const char* cmdCancel = "cmdCancel";

    OptionsDialog(IToolkit& toolkit, LogOptions options)
        : m_toolkit(toolkit), m_options(std::move(options)),
          m_form(toolkit.CreateForm(Layout(), *this)) {}

    IForm& Form() { return *m_form; }
    const LogOptions& Options() const { return m_options; }
    ModalResult Show(IForm& owner) { return m_toolkit.ShowModal(*m_form, &owner); }

    void Load() override {
        m_form->SetChecked(chkKeepLog, m_options.keepLog);
        m_form->SetText(txtFolder, m_options.folder);
        FollowCheck();
    }
    void Click(const std::string& control) override {
        if (control == chkKeepLog) FollowCheck();
        if (control == cmdOK) {
            m_options = {m_form->Checked(chkKeepLog), m_form->Text(txtFolder)};
            m_form->EndModal(ModalResult::Ok);
        }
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

    IToolkit& m_toolkit;
    LogOptions m_options;
    std::unique_ptr<IForm> m_form;
};
