// The forms toolkit a contract test runs against: each platform's FormsBackend.cpp makes one.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Forms.h"

struct FormsBackend {
    std::unique_ptr<IToolkit> toolkit;
    // Presses a key on a control as the user would and lets the form handle it.
    std::function<void(IForm& form, const std::string& control, int keyCode)> pressKey;
    // A message reaches the form's window as from another program, and the form handles it.
    std::function<void(IForm& form, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>
        deliver;
    // Clicks a button or check box as the user would.
    std::function<void(IForm& form, const std::string& control)> click;
    // Closes the form with its close box.
    std::function<void(IForm& form)> closeBox;
    // Has the step run from inside the loop of the next modal form, once it is shown.
    std::function<void(std::function<void()> step)> duringModal;
    // An icon the toolkit can show.
    WindowHandle icon = 0;
};

FormsBackend MakeFormsBackend();
