// The portable build's texts: the tables compiled in, read in English (tests choose others).
#include "platform/portable/BuiltTextTables.h"

const ITextTables& ProgramTextTables() { return BuiltTexts(); }

LanguageId UserUiLanguage() { return Language::English; }
