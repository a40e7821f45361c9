// Types every world table shares.
#pragma once

#include <cstdint>

const int kNameSize = 32;
// A name of the name tables: Shift-JIS, zero-terminated, 32 bytes.
typedef char NameText[kNameSize];
