// The program's one error type: a number, a source and a description, thrown as an exception
// and caught at the top of every command handler.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

class AppError : public std::runtime_error {
public:
    AppError(std::int32_t number, std::string source, std::string description)
        : std::runtime_error(description), m_number(number), m_source(std::move(source)),
          m_description(std::move(description)) {}

    std::int32_t Number() const { return m_number; }
    const std::string& Source() const { return m_source; }
    const std::string& Description() const { return m_description; }

private:
    std::int32_t m_number;
    std::string m_source;
    std::string m_description;
};

// Numbers and descriptions of the run-time conversion errors the program can meet.
namespace RuntimeError {
constexpr std::int32_t InvalidCall = 5;
constexpr std::int32_t Overflow = 6;
constexpr std::int32_t SubscriptOutOfRange = 9;
constexpr std::int32_t TypeMismatch = 13;
AppError Make(std::int32_t number, const std::string& source = "Quorlin");
}  // namespace RuntimeError

namespace ReportedError {
constexpr std::int32_t OutOfMemory = 7;
// Any other failure that is not one of the program's own errors.
constexpr std::int32_t Internal = 51;
}  // namespace ReportedError

// The exception being handled, as an error with a number and a description the user can read:
// the program's own errors as they are, std::bad_alloc as 7 "Out of memory", anything else as
// 51 "Internal error". Call it only inside a catch block.
AppError CurrentError();

// Runs a command handler to its end, as every handler of the program runs: an error that
// escapes the command goes to `report` as CurrentError gives it, or, with no report, ends the
// command quietly.
void RunTrapped(const std::function<void()>& command,
                const std::function<void(const AppError&)>& report = {});
