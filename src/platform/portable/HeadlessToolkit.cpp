#include "platform/portable/HeadlessToolkit.h"

std::unique_ptr<IForm> HeadlessToolkit::CreateForm(const FormSpec& layout, FormEvents& events) {
    auto form = std::make_unique<HeadlessForm>(*this, layout, events);
    m_lastForm = form.get();
    return form;
}

int HeadlessToolkit::MsgBox(const std::string& text, unsigned style, const std::string& title) {
    ++m_modalDepth;
    try {
        const int answer = m_boxes.MsgBox(text, style, title);
        --m_modalDepth;
        return answer;
    } catch (...) {
        --m_modalDepth;
        throw;
    }
}

void HeadlessToolkit::Run(IForm& mainForm) {
    auto& form = static_cast<HeadlessForm&>(mainForm);
    form.Events().Load();
    if (!form.Unloaded()) form.Show();
}

void HeadlessToolkit::ShowModal(IForm& form, IForm* /*owner*/) {
    Run(form);
}
