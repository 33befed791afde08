#include "platform/portable/HeadlessToolkit.h"

std::unique_ptr<IForm> HeadlessToolkit::CreateForm(const FormSpec& spec, FormEvents& events) {
    auto form = std::make_unique<HeadlessForm>(*this, spec, events);
    m_lastForm = form.get();
    return form;
}

void HeadlessToolkit::Run(IForm& mainForm) {
    auto& form = static_cast<HeadlessForm&>(mainForm);
    form.Events().Load();
    if (!form.Unloaded()) form.Show();
}

void HeadlessToolkit::ShowModal(IForm& form, IForm* /*owner*/) {
    Run(form);
}
