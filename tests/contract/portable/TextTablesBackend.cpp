#include "contract/TextTablesBackend.h"

#include "platform/portable/BuiltTextTables.h"

const ITextTables& TextTablesUnderTest() { return BuiltTexts(); }
