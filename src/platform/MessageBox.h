// Modal message boxes: the one facility the registry library needs from the GUI toolkit.
#pragma once
#include <string>

// Style bits and answers carry the values Windows gives them.
namespace Mb {
constexpr unsigned OkOnly = 0x00;
constexpr unsigned YesNo = 0x04;
constexpr unsigned Critical = 0x10;
constexpr unsigned Question = 0x20;
constexpr unsigned Exclamation = 0x30;
constexpr unsigned Information = 0x40;
constexpr int IdOk = 1;
constexpr int IdYes = 6;
constexpr int IdNo = 7;
}  // namespace Mb

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows a modal box and returns the button pressed. An empty title means the
    // application's title.
    virtual int MsgBox(const std::string& text, unsigned style, const std::string& title) = 0;
};
