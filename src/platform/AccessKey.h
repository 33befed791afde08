// The access key of a caption: the character after its single "&" ("&&" shows one "&").
#pragma once
#include <string_view>

// The key upper-cased (ASCII letters), or 0 when the caption has none.
char AccessKeyOf(std::string_view caption);
