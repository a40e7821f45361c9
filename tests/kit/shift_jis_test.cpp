#include <gtest/gtest.h>

#include "kit/shift_jis.h"

namespace {

TEST(ShiftJis, LeadBytesAre81To9FAndE0ToFC) {
    struct Case {
        unsigned char byte;
        bool lead;
    };
    const Case cases[] = {
        {0x00, false}, {0x41, false}, {0x7F, false}, {0x80, false},  // ASCII and the gap below
        {0x81, true},  {0x82, true},  {0x9F, true},                  // first lead range
        {0xA0, false}, {0xA1, false}, {0xDF, false},                 // half-width katakana stand alone
        {0xE0, true},  {0xEA, true},  {0xFC, true},                  // second lead range
        {0xFD, false}, {0xFF, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsShiftJisLeadByte(c.byte), c.lead) << std::hex << int{c.byte};
}

TEST(ShiftJis, AGameTextsDoubleByteCharacterStartsWithALeadByte) {
    const char* text = "あｱ";  // a double-byte character, then a single-byte one
    EXPECT_TRUE(IsShiftJisLeadByte(static_cast<unsigned char>(text[0])));
    EXPECT_FALSE(IsShiftJisLeadByte(static_cast<unsigned char>(text[2])));
    EXPECT_EQ(text[3], '\0');
}

}  // namespace
