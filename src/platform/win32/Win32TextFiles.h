// Whole files over kernel32's wide calls, so that a name in any script is found.
#pragma once
#include "platform/TextFiles.h"

class Win32TextFiles : public ITextFiles {
public:
    std::optional<std::string> Read(const std::string& path) override;
    [[nodiscard]] bool Write(const std::string& path, const std::string& bytes) override;
};
