// GetKeyValue's buffer rule, against any value the registry can hold: data of up to 1,024
// bytes is read (a string without its terminating NUL, a number as its decimal digits, any
// other type leaves the text as it was), longer data and a missing value give false and empty
// text, a value without data raises 5, and no key handle is ever left open.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "dialogs/SysInfo.h"
#include "platform/AppError.h"
#include "platform/portable/MemoryRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string keyName = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    const std::uint32_t type = input.ConsumeIntegralInRange<std::uint32_t>(0, 11);
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 5000);
    const bool missing = input.ConsumeIntegralInRange<int>(0, 15) == 0;
    const std::string before = input.ConsumeRandomLengthString(16);
    std::string value = input.ConsumeBytesAsString(length);
    value.resize(length, input.ConsumeIntegral<char>());

    MemoryRegistry memory;
    if (!missing) memory.PutValue(Reg::LocalMachine, keyName, "PATH", type, value);
    else memory.PutValue(Reg::LocalMachine, keyName, "Other", type, value);
    const auto stored = memory.Value(Reg::LocalMachine, keyName, "PATH");

    std::string keyVal = before;
    bool result = false;
    std::int32_t error = 0;
    try {
        result = GetKeyValue(memory, Reg::LocalMachine, keyName, "PATH", keyVal);
    } catch (const AppError& e) {
        error = e.Number();
    }
    FUZZ_CHECK(memory.OpenHandles() == 0);

    if (!stored || stored->data.size() > 1024) {
        FUZZ_CHECK(error == 0 && !result && keyVal.empty());
        return 0;
    }
    const std::string bytes(stored->data.begin(), stored->data.end());
    if (bytes.empty()) {
        FUZZ_CHECK(error == RuntimeError::InvalidCall && keyVal == before);
        return 0;
    }
    // The last data byte decides whether the text ends with its terminator.
    const std::string text = bytes.back() == '\0' ? bytes.substr(0, bytes.size() - 1) : bytes;
    if (stored->type == Reg::Dword) {
        if (text.size() > 4) {
            FUZZ_CHECK(error == RuntimeError::Overflow && keyVal == before);
            return 0;
        }
        std::uint32_t n = 0;
        for (std::size_t i = text.size(); i-- > 0;) n = (n << 8) | static_cast<unsigned char>(text[i]);
        FUZZ_CHECK(error == 0 && result && keyVal == std::to_string(n));
        return 0;
    }
    FUZZ_CHECK(error == 0 && result);
    FUZZ_CHECK(keyVal == (stored->type == Reg::Sz ? text : before));
    return 0;
}
