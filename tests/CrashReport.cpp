#include "CrashReport.h"

#include <windows.h>

#include <dbghelp.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Straight to the error handle from a buffer on the stack: after a crash the heap may be what is
// broken.
void Print(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    DWORD written = 0;
    if (length > 0) {
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), line,
                  DWORD(std::min<int>(length, sizeof line - 1)), &written, nullptr);
    }
}

// The module that holds an address, or null. Address 0 would name the program's own module.
HMODULE ModuleOf(DWORD_PTR address) {
    HMODULE module = nullptr;
    if (address &&
        GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCSTR>(address), &module)) {
        return module;
    }
    return nullptr;
}

// The module that holds an address and the address's offset in it, then its function and source
// line where the debugging library knows them.
void PrintPlace(DWORD64 address) {
    const HMODULE module = ModuleOf(static_cast<DWORD_PTR>(address));
    char name[MAX_PATH] = "?";
    if (module) GetModuleFileNameA(module, name, sizeof name);
    const char* base = std::strrchr(name, '\\');
    Print("  %s+0x%lx", base ? base + 1 : name,
          static_cast<unsigned long>(address - reinterpret_cast<DWORD_PTR>(module)));

    alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 256] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 255;
    DWORD64 displacement = 0;
    if (SymFromAddr(GetCurrentProcess(), address, &displacement, symbol)) {
        Print(" %s", symbol->Name);
    }
    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof line;
    DWORD column = 0;
    if (SymGetLineFromAddr64(GetCurrentProcess(), address, &column, &line)) {
        Print(" %s:%lu", line.FileName, static_cast<unsigned long>(line.LineNumber));
    }
    Print("\n");
}

// The test that was running and the exception.
void PrintHeader(const EXCEPTION_RECORD& record) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    Print("\n*** crash in %s.%s: exception 0x%08lx at 0x%08lx",
          test ? test->test_suite_name() : "(no test)", test ? test->name() : "",
          static_cast<unsigned long>(record.ExceptionCode),
          static_cast<unsigned long>(reinterpret_cast<DWORD_PTR>(record.ExceptionAddress)));
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        const ULONG_PTR access = record.ExceptionInformation[0];
        Print(" (%s 0x%08lx)",
              access == 8 ? "executing"
              : access    ? "writing"
                          : "reading",
              static_cast<unsigned long>(record.ExceptionInformation[1]));
    }
    Print("\n");
}

void LoadSymbols() {
    SymSetOptions(SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES | SYMOPT_UNDNAME);
    SymInitialize(GetCurrentProcess(), nullptr, TRUE);
}

// The calls that led here, as the debugging library unwinds them from the faulting instruction.
LONG WINAPI ReportUnhandled(EXCEPTION_POINTERS* exception) {
    PrintHeader(*exception->ExceptionRecord);
    LoadSymbols();
    CONTEXT context = *exception->ContextRecord;
    STACKFRAME64 frame{};
    frame.AddrPC.Offset = context.Eip;
    frame.AddrFrame.Offset = context.Ebp;
    frame.AddrStack.Offset = context.Esp;
    frame.AddrPC.Mode = frame.AddrFrame.Mode = frame.AddrStack.Mode = AddrModeFlat;
    for (int depth = 0; depth < 40; ++depth) {
        if (!StackWalk64(IMAGE_FILE_MACHINE_I386, GetCurrentProcess(), GetCurrentThread(), &frame,
                         &context, nullptr, SymFunctionTableAccess64, SymGetModuleBase64,
                         nullptr) ||
            !frame.AddrPC.Offset) {
            break;
        }
        PrintPlace(frame.AddrPC.Offset);
    }
    Print("*** end of the crash report\n");
    return EXCEPTION_EXECUTE_HANDLER;
}

// A jump to an address outside every module means the stack was overwritten, and with it the chain
// of handlers that would reach the filter above; a vectored handler runs first. The stack cannot be
// unwound, so it is shown as it is: the words at the stack pointer and every word further up that
// points into a module (most are return addresses).
LONG WINAPI ReportWildJump(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    const CONTEXT& context = *exception->ContextRecord;
    if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || ModuleOf(context.Eip)) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    PrintHeader(record);
    const auto* stack = reinterpret_cast<const DWORD*>(context.Esp);
    // The committed stack runs from the stack pointer up to the end of its memory region.
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(stack, &region, sizeof region);
    const auto* top = reinterpret_cast<const DWORD*>(static_cast<const char*>(region.BaseAddress) +
                                                     region.RegionSize);
    Print("  esp=0x%08lx ebp=0x%08lx; at esp:", static_cast<unsigned long>(context.Esp),
          static_cast<unsigned long>(context.Ebp));
    for (const DWORD* word = stack; word < stack + 16 && word < top; ++word) {
        Print(" %08lx", static_cast<unsigned long>(*word));
    }
    Print("\n");
    LoadSymbols();
    int shown = 0;
    for (const DWORD* word = stack; word < top && shown < 60; ++word) {
        if (ModuleOf(*word)) {
            Print("  [esp+0x%x]", static_cast<unsigned>((word - stack) * 4));
            PrintPlace(*word);
            ++shown;
        }
    }
    Print("*** end of the crash report\n");
    TerminateProcess(GetCurrentProcess(), record.ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void ReportCrashes() {
    AddVectoredExceptionHandler(1, ReportWildJump);
    SetUnhandledExceptionFilter(ReportUnhandled);
}
