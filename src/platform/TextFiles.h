// Whole files read and written as bytes, named by UTF-8 paths: what a console program imports
// and exports.
#pragma once
#include <optional>
#include <string>

class ITextFiles {
public:
    virtual ~ITextFiles() = default;
    // The file's bytes; none when it cannot be opened or read.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    // Replaces the file with these bytes; false when it cannot be written whole.
    [[nodiscard]] virtual bool Write(const std::string& path, const std::string& bytes) = 0;
};
