// A value of the cache, asked for by its name or by its position (counted from 1).
#pragma once
#include <string>
#include <variant>

using ValueRequest = std::variant<std::string, int>;
