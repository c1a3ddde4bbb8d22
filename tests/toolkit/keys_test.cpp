// Splitting a BIOS key word into its character and scan codes.
#include <gtest/gtest.h>

#include "toolkit/keys.h"

namespace {

TEST(KeyWord, SplitsIntoCharacterAndScanCodeWithoutSign)
{
    struct Case {
        int word;
        int character, scan;
    } const cases[] = {
        { 0x1C0D, kEnter, 0x1C },
        { 0x011B, kEsc, 0x01 },
        { 0x4B00, 0, kLeft },
        { 0x4E2B, '+', kGreyPlus },
        // The upper halves of both bytes stay positive: a CP866 letter and
        // a Ctrl key past scan code 127.
        { 0x3082, 0x82, 0x30 },
        { 0x21E0, 0xE0, 0x21 },
        { 0x8400, 0, kCtrlPgUp },
        { 0xFFFF, 0xFF, 0xFF },
        { 0, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_character(c.word), c.character) << std::hex << c.word;
        EXPECT_EQ(key_scan(c.word), c.scan) << std::hex << c.word;
    }
}

} // namespace
