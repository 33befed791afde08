#include "contract/TextTablesBackend.h"

#include "platform/win32/Win32TextTables.h"

const ITextTables& TextTablesUnderTest() {
    static const Win32TextTables tables(GetModuleHandleW(nullptr));
    return tables;
}
