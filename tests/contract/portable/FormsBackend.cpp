#include "contract/FormsBackend.h"

#include "platform/portable/HeadlessToolkit.h"

FormsBackend MakeFormsBackend() {
    FormsBackend backend;
    auto toolkit = std::make_unique<HeadlessToolkit>();
    HeadlessToolkit* headless = toolkit.get();
    backend.toolkit = std::move(toolkit);
    backend.pressKey = [](IForm& form, const std::string& control, int keyCode) {
        static_cast<HeadlessForm&>(form).PressKey(control, keyCode);
    };
    backend.deliver = [](IForm& form, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        static_cast<void>(static_cast<HeadlessForm&>(form).Deliver(message, wParam, lParam));
    };
    backend.click = [](IForm& form, const std::string& control) {
        static_cast<HeadlessForm&>(form).ClickControl(control);
    };
    backend.closeBox = [](IForm& form) { form.Unload(); };
    backend.duringModal = [headless](std::function<void()> step) {
        headless->AddModalStep(std::move(step));
    };
    backend.icon = 0x4321;
    return backend;
}
