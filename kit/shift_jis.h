// Shift-JIS byte classes, for every routine that steps through a text a
// character at a time and must never split a double-byte character: the
// kit's font, text input and scripted typing, and the game's text routines.
#pragma once

// The first byte of a double-byte Shift-JIS character.
inline bool IsShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
