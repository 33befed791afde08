#include "platform/AccessibleName.h"

#include <cstring>
#include <stdexcept>

namespace {
// "&&" shows one "&"; a single "&" only marks the access key.
std::string WithoutAccessMark(const char* caption) {
    std::string text;
    for (const char* p = caption; *p; ++p) {
        if (*p == '&' && *++p == '\0') break;
        text += *p;
    }
    return text;
}
}  // namespace

const ControlSpec* NamingLabel(const FormSpec& form, const ControlSpec& control) {
    if (!*control.label) return nullptr;
    for (const ControlSpec& c : form.controls) {
        if (std::strcmp(c.name, control.label) == 0 && c.kind == ControlKind::Label) return &c;
    }
    throw std::logic_error(std::string("no label named ") + control.label + " for " +
                           control.name);
}

std::string AccessibleName(const FormSpec& form, const ControlSpec& control) {
    if (*control.accessibleName) return control.accessibleName;
    if (const ControlSpec* label = NamingLabel(form, control))
        return WithoutAccessMark(label->caption);
    return WithoutAccessMark(control.caption);
}
