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
    // An icon the toolkit can show.
    WindowHandle icon = 0;
};

FormsBackend MakeFormsBackend();
