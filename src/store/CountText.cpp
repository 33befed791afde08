#include "store/CountText.h"

#include "platform/WholeNumber.h"

std::int16_t ParseCount(const std::string& text) { return ParseWholeNumberAs<std::int16_t>(text); }
