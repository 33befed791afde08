// The texts of a REG_MULTI_SZ value: GetMultiStringCount counts the NULs (CountOccurrences)
// less one, and GetDataMultiStr stores the texts before the first empty one, raising 9 when
// they do not fit the array it was given and 6 for data beyond 32,767 characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/AppError.h"
#include "platform/Registry.h"
#include "registry/CountOccurrences.h"
#include "registry/clsRegKeyData.h"
#include "registry/colRegistry.h"

namespace {

// The texts as the split rule gives them, and whether the split ran out of room in `room`.
std::vector<std::string> Split(const std::string& s, std::size_t room, bool& outOfRoom) {
    std::vector<std::string> texts;
    std::string part;
    outOfRoom = false;
    for (char c : s) {
        if (c != '\0') {
            part += c;
            continue;
        }
        if (part.empty()) break;
        if (texts.size() == room) {
            outOfRoom = true;
            break;
        }
        texts.push_back(part);
        part.clear();
    }
    return texts;
}

template <class F>
std::int32_t ErrorOf(F f) {
    try {
        f();
        return 0;
    } catch (const AppError& e) {
        return e.Number();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Repeating the input now and then reaches the 16-bit length limit with short inputs.
    const int repeat = input.ConsumeIntegralInRange<int>(0, 255) < 8 ? 40 : 1;
    const std::string comparison = input.ConsumeRandomLengthString(3);
    std::string text;
    const std::string piece = input.ConsumeRemainingBytesAsString();
    for (int i = 0; i < repeat; ++i) text += piece;

    // CountOccurrences itself.
    std::int16_t counted = 0;
    const std::int32_t countError = ErrorOf([&] { counted = CountOccurrences(text, comparison); });
    if (text.size() > 32767) {
        FUZZ_CHECK(countError == RuntimeError::Overflow);
    } else {
        FUZZ_CHECK(countError == 0);
        std::size_t expected = 0;
        if (comparison.size() == 1)
            for (char c : text) expected += c == comparison[0];
        FUZZ_CHECK(counted == static_cast<std::int16_t>(expected));
    }

    colRegistry values;
    values.Add("m", "m", Reg::MultiSz, text);
    const clsRegKeyData& record = values.Item(std::string("m"));
    std::int16_t count = 0;
    const std::int32_t error = ErrorOf([&] { count = record.GetMultiStringCount(); });
    if (text.size() > 32767) {
        FUZZ_CHECK(error == RuntimeError::Overflow);
        std::vector<std::string> texts(4);
        FUZZ_CHECK(ErrorOf([&] { record.GetDataMultiStr(texts); }) == RuntimeError::Overflow);
        return 0;
    }
    FUZZ_CHECK(error == 0);
    std::size_t nuls = 0;
    for (char c : text) nuls += c == '\0';
    FUZZ_CHECK(count == static_cast<std::int16_t>(nuls) - 1);

    // An array of any size, as a caller might make it, and one sized from the count.
    for (std::size_t room : {std::size_t{0}, std::size_t(count < 0 ? 0 : count),
                             input.ConsumeIntegralInRange<std::size_t>(0, 64)}) {
        std::vector<std::string> texts(room, "unchanged");
        bool outOfRoom = false;
        const std::vector<std::string> expected = Split(text, room, outOfRoom);
        FUZZ_CHECK(ErrorOf([&] { record.GetDataMultiStr(texts); }) ==
                   (outOfRoom ? RuntimeError::SubscriptOutOfRange : 0));
        FUZZ_CHECK(texts.size() == room);
        for (std::size_t i = 0; i < room; ++i)
            FUZZ_CHECK(texts[i] == (i < expected.size() ? expected[i] : "unchanged"));
    }
    return 0;
}
