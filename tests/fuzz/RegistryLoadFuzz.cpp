// The registry key object's loader against keys of any shape: values of types 0-11 (and now and
// then a type number beyond 16 bits), data of 0 to 5,000 bytes with NULs anywhere, names of odd
// characters, unnamed values, many values. A load that gets through caches exactly what the key
// holds, in its order; whatever happens, no handle is left open and nothing reads outside its
// buffers. A failure injected into one of the load's calls must not break that either.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/AppError.h"
#include "platform/IgnoringCase.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "registry/CRegistry.h"

namespace {

const std::string KeyPath = "SOFTWARE\\Torvane\\Fuzz";
const char* const DefaultName = "<DEFAULT>";

std::string MakeName(FuzzedDataProvider& input, const std::vector<std::string>& earlier) {
    switch (input.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return "";  // the key's unnamed value
    case 1: return DefaultName;
    case 2:
        if (!earlier.empty()) {
            // An earlier name in other letter case: the same value.
            std::string name = earlier[input.ConsumeIntegralInRange<std::size_t>(0, earlier.size() - 1)];
            for (char& c : name)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            return name;
        }
        return "mdbCount";
    case 3: return std::string(input.ConsumeIntegralInRange<std::size_t>(1, 400), 'n');
    default: {
        // Any characters but NUL, which a name cannot hold.
        std::string name = input.ConsumeRandomLengthString(64);
        for (char& c : name)
            if (c == '\0') c = '\\';
        return name.empty() ? "v" : name;
    }
    }
}

std::uint32_t MakeType(FuzzedDataProvider& input) {
    if (input.ConsumeIntegralInRange<int>(0, 63) == 0) return input.ConsumeIntegral<std::uint32_t>();
    return input.ConsumeIntegralInRange<std::uint32_t>(0, 11);
}

// Up to 5,000 bytes: what the input still has, then a pattern with NULs in it.
std::vector<std::uint8_t> MakeData(FuzzedDataProvider& input) {
    const std::size_t size = input.ConsumeIntegralInRange<std::size_t>(0, 5000);
    std::vector<std::uint8_t> data = input.ConsumeBytes<std::uint8_t>(
        input.ConsumeIntegralInRange<std::size_t>(0, size));
    const std::uint8_t seed = input.ConsumeIntegral<std::uint8_t>();
    while (data.size() < size) data.push_back(static_cast<std::uint8_t>((data.size() * seed) % 7 == 0 ? 0 : seed + data.size()));
    return data;
}

bool IsText(std::uint32_t type) { return type == Reg::Sz || type == Reg::ExpandSz || type == Reg::MultiSz; }

// What GetValue gives for a stored value.
std::string ExpectedText(const StoredValue& v) {
    const std::string bytes(v.data.begin(), v.data.end());
    switch (v.type) {
    case Reg::Sz:
    case Reg::ExpandSz: return bytes.empty() ? bytes : bytes.substr(0, bytes.size() - 1);
    case Reg::MultiSz: return bytes;
    case Reg::Dword: {
        std::uint8_t four[4] = {};
        if (!v.data.empty()) std::memcpy(four, v.data.data(), std::min<std::size_t>(v.data.size(), 4));
        std::int32_t n = 0;
        std::memcpy(&n, four, sizeof n);
        return std::to_string(n);
    }
    default: return "";
    }
}

struct Expected {
    std::string name;
    StoredValue value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    MemoryRegistry memory;
    {
        RegKey key = 0;
        std::uint32_t disposition = 0;
        FUZZ_CHECK(memory.CreateKeyEx(Reg::LocalMachine, KeyPath, "", 0, Reg::KeyAllAccess, key,
                                      disposition) == 0);
        FUZZ_CHECK(memory.CloseKey(key) == 0);
    }
    const int values = input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(0, 8)
                                           : input.ConsumeIntegralInRange<int>(0, 1500);
    std::vector<std::string> names;
    for (int i = 0; i < values && input.remaining_bytes() > 0; ++i) {
        const std::string name = MakeName(input, names);
        const std::uint32_t type = MakeType(input);
        memory.PutValue(Reg::LocalMachine, KeyPath, name, type, MakeData(input));
        names.push_back(name);
    }
    const bool autoCreate = input.ConsumeBool();
    const int fault = input.ConsumeIntegralInRange<int>(0, 7);
    const int nth = input.ConsumeIntegralInRange<int>(1, 4);
    if (fault == 1) memory.FailCall(RegOp::QueryInfo, 1, 1016);
    if (fault == 2) memory.FailCall(RegOp::EnumValue, nth, 1016);
    if (fault == 3) memory.FailCall(autoCreate ? RegOp::Create : RegOp::Open, 1, Reg::AccessDenied);

    // What the key holds, as the stand-in keeps it (names that differ in letter case only are
    // one value; string data has its terminating NUL).
    std::vector<Expected> stored;
    for (const auto& name : memory.ValueNames(Reg::LocalMachine, KeyPath))
        stored.push_back({name, *memory.Value(Reg::LocalMachine, KeyPath, name)});

    ScriptedMessageBox boxes;
    FixedEnvironment environment;
    {
        CRegistry reg(memory, boxes, environment);
        reg.SetAutoCreate(autoCreate);
        reg.SetAccess(Reg::KeyRead);
        reg.SetKey(KeyPath);
        FUZZ_CHECK(boxes.Shown().empty() || fault == 3);

        if (fault == 0) {
            // The unnamed string value is cached as "<DEFAULT>": a value of that very name as
            // well is a duplicate, and the load fails.
            bool unnamedText = false, defaultNamed = false;
            for (const auto& e : stored) {
                unnamedText |= e.name.empty() && (e.value.type == Reg::Sz || e.value.type == Reg::ExpandSz);
                defaultNamed |= EqualsIgnoringCase(e.name, DefaultName) && e.value.type <= 0x7FFF;
            }
            FUZZ_CHECK(reg.LastLoadSucceeded() == !(unnamedText && defaultNamed));
            if (reg.LastLoadSucceeded()) {
                FUZZ_CHECK(reg.ValueCount() == static_cast<std::int16_t>(stored.size() + 1));
                int position = 0;
                for (const auto& e : stored) {
                    const bool cached = e.value.type <= 0x7FFF && (!e.name.empty() || e.value.type == Reg::Sz ||
                                                                    e.value.type == Reg::ExpandSz);
                    if (!cached) continue;
                    ++position;
                    const std::string name = e.name.empty() ? DefaultName : e.name;
                    FUZZ_CHECK(reg.GetName(position) == name);
                    FUZZ_CHECK(reg.GetValueType(position) == static_cast<std::int16_t>(e.value.type));
                    FUZZ_CHECK(reg.GetValue(position) == ExpectedText(e.value));
                    FUZZ_CHECK(reg.GetValue(name) == ExpectedText(e.value));
                    const std::optional<std::string> text = reg.GetTextValue(position);
                    FUZZ_CHECK(text.has_value() == IsText(e.value.type));
                    if (text) FUZZ_CHECK(*text == ExpectedText(e.value));
                    FUZZ_CHECK(reg.GetLongValue(position) ==
                               (e.value.type == Reg::Dword ? std::stoi(ExpectedText(e.value)) : 0));
                }
                try {
                    (void)reg.GetName(position + 1);
                    FUZZ_CHECK(!"a record beyond the key's values");
                } catch (const AppError& e) {
                    FUZZ_CHECK(e.Number() == 1200);
                }
                FUZZ_CHECK(boxes.Shown().empty());
                FUZZ_CHECK(memory.OpenHandles() == 0);
            }
        }
        if (!reg.LastLoadSucceeded() && fault != 3 && fault != 0) {
            // A failed read inside the enumeration: the object must still work on the next load.
            reg.SetKey(KeyPath);
        }
    }
    FUZZ_CHECK(memory.OpenHandles() == 0);
    return 0;
}
