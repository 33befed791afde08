// The names a form's code uses, checked when the form is made, so that a misspelt one fails at
// once instead of leaving a label or a button that silently does nothing.
#pragma once
#include <initializer_list>

class IForm;

// Throws std::logic_error for a name the form has no control of.
void RequireControls(const IForm& form, std::initializer_list<const char*> names);
