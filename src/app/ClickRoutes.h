// Which handler a click on a control runs: a table of control name -> handler, checked against
// the form's layout when it is built, so that a misspelt name fails at once instead of leaving
// a button that silently does nothing.
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

class IForm;

class ClickRoutes {
public:
    using Route = std::pair<const char*, std::function<void()>>;

    // Throws std::logic_error for a name the form has no control of, or a name given twice.
    ClickRoutes(const IForm& form, std::initializer_list<Route> routes);

    // Runs the control's handler; false when the control has none.
    bool Click(const std::string& control) const;

private:
    std::map<std::string, std::function<void()>> m_handlers;
};
