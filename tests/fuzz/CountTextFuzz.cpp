// The conversion of the stored entry count: blanks (spaces, tabs) around an optional sign and
// at least one decimal digit give the number, raising 6 outside -32768 ... 32767; anything
// else raises 13. The same holds for the count as the registry object reads it back, whether
// another tool stored it as text or as a REG_DWORD.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "platform/AppError.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "registry/CRegistry.h"
#include "store/CountText.h"

namespace {

// 0 and the number, or the error the conversion must raise.
std::pair<std::int32_t, std::int16_t> Reference(const std::string& text) {
    std::size_t b = 0, e = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    if (b == e) return {RuntimeError::TypeMismatch, 0};
    long long value = 0;
    bool big = false;
    for (std::size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') return {RuntimeError::TypeMismatch, 0};
        if (!big) value = value * 10 + (text[i] - '0');
        if (value > 100000) big = true;
    }
    if (negative) value = -value;
    if (big || value < -32768 || value > 32767) return {RuntimeError::Overflow, 0};
    return {0, static_cast<std::int16_t>(value)};
}

std::pair<std::int32_t, std::int16_t> Parse(const std::string& text) {
    try {
        return {0, ParseCount(text)};
    } catch (const AppError& e) {
        return {e.Number(), 0};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool asNumber = input.ConsumeBool();
    const std::string text = input.ConsumeRemainingBytesAsString();
    FUZZ_CHECK(Parse(text) == Reference(text));

    // Stored by another tool, read back through the registry object as the store reads it.
    MemoryRegistry memory;
    const std::string key = "SOFTWARE\\Torvane\\AppInfo";
    std::string expectedText = text;
    if (asNumber) {
        std::int32_t n = 0;
        std::memcpy(&n, text.data(), std::min<std::size_t>(text.size(), sizeof n));
        memory.PutValue(Reg::LocalMachine, key, "mdbCount", Reg::Dword,
                        std::string(reinterpret_cast<const char*>(&n), sizeof n));
        expectedText = std::to_string(n);
    } else {
        memory.PutValue(Reg::LocalMachine, key, "mdbCount", Reg::Sz, text);
        // Text is read up to the end of its data, less the terminating NUL.
        if (!text.empty() && text.back() == '\0') expectedText.pop_back();
    }
    ScriptedMessageBox boxes;
    FixedEnvironment environment;
    CRegistry reg(memory, boxes, environment);
    reg.SetAutoCreate(false);
    reg.SetAccess(Reg::KeyRead);
    reg.SetKey(key);
    FUZZ_CHECK(reg.LastLoadSucceeded());
    const std::string read = reg.GetValue("mdbCount");
    FUZZ_CHECK(read == expectedText);
    FUZZ_CHECK(Parse(read) == Reference(expectedText));
    FUZZ_CHECK(boxes.Shown().empty());
    return 0;
}
