#include "platform/RequireControls.h"

#include <stdexcept>
#include <string>

#include "platform/Forms.h"

void RequireControls(const IForm& form, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!form.HasControl(name))
            throw std::logic_error(std::string("a use of the missing control ") + name);
}
