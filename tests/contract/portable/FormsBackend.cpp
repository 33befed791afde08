#include "contract/FormsBackend.h"

#include "platform/portable/HeadlessToolkit.h"

FormsBackend MakeFormsBackend() {
    FormsBackend backend;
    backend.toolkit = std::make_unique<HeadlessToolkit>();
    backend.pressKey = [](IForm& form, const std::string& control, int keyCode) {
        static_cast<HeadlessForm&>(form).PressKey(control, keyCode);
    };
    backend.deliver = [](IForm& form, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        static_cast<void>(static_cast<HeadlessForm&>(form).Deliver(message, wParam, lParam));
    };
    backend.icon = 0x4321;
    return backend;
}
