// The name a screen reader reads for a control of a layout table: what the control is, as
// its caption or its label says it, without the access key's "&".
#pragma once
#include <string>

#include "platform/Forms.h"

// Throws std::logic_error when the control's label is not a label of the form.
std::string AccessibleName(const FormSpec& form, const ControlSpec& control);

// The label that names the control, or null.
const ControlSpec* NamingLabel(const FormSpec& form, const ControlSpec& control);
