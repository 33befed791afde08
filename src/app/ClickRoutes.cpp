#include "app/ClickRoutes.h"

#include <stdexcept>

#include "platform/Forms.h"

ClickRoutes::ClickRoutes(const IForm& form, std::initializer_list<Route> routes) {
    for (const auto& [control, handler] : routes) {
        if (!form.HasControl(control))
            throw std::logic_error(std::string("a click handler for the missing control ") + control);
        if (!m_handlers.emplace(control, handler).second)
            throw std::logic_error(std::string("two click handlers for ") + control);
    }
}

bool ClickRoutes::Click(const std::string& control) const {
    const auto it = m_handlers.find(control);
    if (it == m_handlers.end()) return false;
    it->second();
    return true;
}
