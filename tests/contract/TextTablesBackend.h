// The string tables a contract test reads: the compiled-in ones, or the executable's resources.
#pragma once
#include "platform/UiText.h"

const ITextTables& TextTablesUnderTest();
