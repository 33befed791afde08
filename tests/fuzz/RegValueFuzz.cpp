// The value reader against any value the registry can hold (types 0-11 and now and then any
// number, 0 to 5,000 bytes with NULs anywhere), read by name with any first room or by index,
// while the value grows between the reader's calls, while a call fails, or while the registry
// claims more bytes than the value holds. A read that succeeds holds the value as the registry
// held it at the last call; nothing is read or written outside a buffer; the text and number
// rules take exactly what they promise; no handle is left open.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "platform/OwnedRegKey.h"
#include "platform/RegValue.h"
#include "platform/portable/MemoryRegistry.h"

namespace {

const std::string KeyPath = "SOFTWARE\\Torvane\\Fuzz";

// The stand-in, with a value that grows before each of the first reads, and that may report
// more bytes read than it holds.
class ShiftingRegistry : public MemoryRegistry {
public:
    std::string name;
    std::uint32_t type = Reg::None;
    std::string data;
    int growths = 0;        // reads before which the value grows
    std::size_t growBy = 1;
    std::uint32_t overstateBy = 0;
    int calls = 0;
    std::uint32_t lastRoom = 0;  // what the last call had room for

    void Store() { PutValue(Reg::LocalMachine, KeyPath, name, type, data); }

    long QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* t,
                      std::uint8_t* buffer, std::uint32_t* size) override {
        Before(buffer ? *size : 0);
        const long rc = MemoryRegistry::QueryValueEx(key, valueName, t, buffer, size);
        if (rc == Reg::Success && buffer) *size += overstateBy;
        return rc;
    }
    long EnumValue(RegKey key, std::uint32_t index, char* n, std::uint32_t& nameLen,
                   std::uint32_t& t, std::uint8_t* buffer, std::uint32_t& size) override {
        Before(buffer ? size : 0);
        const long rc = MemoryRegistry::EnumValue(key, index, n, nameLen, t, buffer, size);
        if (rc == Reg::Success && buffer) size += overstateBy;
        return rc;
    }

private:
    void Before(std::uint32_t room) {
        lastRoom = room;
        if (calls++ < growths) {
            data.append(growBy, static_cast<char>('a' + calls));
            Store();
        }
    }
};

std::string Stored(const MemoryRegistry& memory, const std::string& name) {
    const auto value = memory.Value(Reg::LocalMachine, KeyPath, name);
    return value ? std::string(value->data.begin(), value->data.end()) : std::string();
}

void CheckRules(const RegValue& value) {
    const bool oneText = value.type == Reg::Sz || value.type == Reg::ExpandSz;
    const std::string& bytes = value.data;

    const std::optional<std::string> text = TextOf(value, TextRule::OneText);
    std::string trimmed = bytes;
    while (!trimmed.empty() && trimmed.back() == '\0') trimmed.pop_back();
    const bool whole = trimmed.find('\0') == std::string::npos;
    FUZZ_CHECK(text.has_value() == (value.status == Reg::Success && oneText && whole));
    if (text) FUZZ_CHECK(*text == trimmed);

    const std::optional<std::string> cached = TextOf(value, TextRule::LastByteEnds);
    FUZZ_CHECK(cached.has_value() ==
               (value.status == Reg::Success && (oneText || value.type == Reg::MultiSz)));
    if (cached) {
        const bool dropsLast = oneText && !bytes.empty();
        FUZZ_CHECK(*cached == bytes.substr(0, bytes.size() - (dropsLast ? 1 : 0)));
    }

    const std::optional<std::uint32_t> number = DwordOf(value);
    FUZZ_CHECK(number.has_value() ==
               (value.status == Reg::Success && value.type == Reg::Dword && bytes.size() == 4));
    if (number) {
        std::uint32_t n = 0;
        std::memcpy(&n, bytes.data(), 4);  // the fuzzing machine is little-endian, as Windows
        FUZZ_CHECK(*number == n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input_data, std::size_t input_size) {
    FuzzedDataProvider input(input_data, input_size);
    ShiftingRegistry memory;
    memory.name = input.ConsumeBool() ? "" : input.ConsumeRandomLengthString(40);
    for (char& c : memory.name)
        if (c == '\0') c = 'n';
    memory.type = input.ConsumeIntegralInRange<int>(0, 31) == 0
                      ? input.ConsumeIntegral<std::uint32_t>()
                      : input.ConsumeIntegralInRange<std::uint32_t>(0, 11);
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 5000);
    memory.data = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, length));
    memory.data.resize(length, input.ConsumeBool() ? '\0' : 'x');
    const bool missing = input.ConsumeIntegralInRange<int>(0, 15) == 0;
    if (!missing) memory.Store();
    else memory.PutValue(Reg::LocalMachine, KeyPath, memory.name + "-other", memory.type, memory.data);

    const bool byIndex = input.ConsumeBool();
    const std::uint32_t firstRoom = input.ConsumeBool()
                                        ? input.PickValueInArray<std::uint32_t>({0, 1, 512})
                                        : input.ConsumeIntegralInRange<std::uint32_t>(0, 6000);
    // A missing value stays missing.
    memory.growths = missing ? 0 : input.ConsumeIntegralInRange<int>(0, 5);
    memory.growBy = input.ConsumeIntegralInRange<std::size_t>(1, 600);
    if (input.ConsumeIntegralInRange<int>(0, 15) == 0)
        memory.overstateBy = input.ConsumeIntegralInRange<std::uint32_t>(1, 6000);
    const long faultCode = input.PickValueInArray<long>({0, 0, 0, Reg::AccessDenied, 1016,
                                                         Reg::MoreData, Reg::FileNotFound});
    if (faultCode)
        memory.FailCall(byIndex ? RegOp::EnumValue : RegOp::QueryValue,
                        input.ConsumeIntegralInRange<int>(1, 4), faultCode);

    RegValue value;
    std::string name;
    {
        OwnedRegKey key(memory);
        FUZZ_CHECK(key.Open(Reg::LocalMachine, KeyPath, Reg::KeyQueryValue) == Reg::Success);
        memory.calls = 0;
        if (byIndex) {
            const NamedRegValue named = ReadRegValueAt(memory, key.Get(), 0);
            value = named;
            name = named.name;
        } else {
            value = ReadRegValue(memory, key.Get(), memory.name, firstRoom);
            name = memory.name;
        }
    }
    FUZZ_CHECK(memory.OpenHandles() == 0);
    FUZZ_CHECK(memory.calls >= 1 && memory.calls <= 4);

    if (value.status == Reg::Success) {
        // Read by index, the key's only value is the one stored, missing or not. Bytes a
        // registry claims beyond the data are the buffer's own, which starts as NULs.
        const std::string stored = Stored(memory, name);
        FUZZ_CHECK(value.data.compare(0, stored.size(), stored) == 0);
        FUZZ_CHECK(value.data.size() == stored.size() + memory.overstateBy);
        FUZZ_CHECK(value.data.find_first_not_of('\0', stored.size()) == std::string::npos);
        FUZZ_CHECK(value.data.size() <= memory.lastRoom);
        FUZZ_CHECK(value.type == memory.Value(Reg::LocalMachine, KeyPath, name)->type);
        FUZZ_CHECK(!missing || byIndex);
    } else {
        FUZZ_CHECK(value.data.empty());
        if (!faultCode && !memory.overstateBy) {
            if (missing && !byIndex) FUZZ_CHECK(value.status == Reg::FileNotFound);
            else FUZZ_CHECK(value.status == Reg::MoreData && memory.calls == 4);
        }
    }
    if (!faultCode && !memory.overstateBy && memory.growths == 0 && (!missing || byIndex))
        FUZZ_CHECK(value.status == Reg::Success);
    CheckRules(value);
    return 0;
}
