// Tests of STR_SafeCopy: whole copies, bounded copies that always end, null pointers.
#include <gtest/gtest.h>

#include <cstring>

#include "Engine3D/StrSafeCopy.h"

// Copies texts into one 8-byte buffer and checks that they end inside it. The steps share the
// buffer, so after a size of 0 or a null pointer the "ab" of the step before must still be there.
TEST(StrSafeCopyTest, CopiesEndInAZero)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // A size of -1 sets no bound, so the buffer has to be large enough for the whole text.
    STR_SafeCopy(buffer, "abc", -1);
    EXPECT_STREQ(buffer, "abc");
    std::memset(buffer, 'x', sizeof buffer);
    // Of ten characters seven are kept, and the eighth byte takes the end zero.
    STR_SafeCopy(buffer, "abcdefghij", 8);
    EXPECT_STREQ(buffer, "abcdefg") << "a text as long as the buffer is cut, not left without an end";
    STR_SafeCopy(buffer, "ab", 8);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(buffer[7], '\0') << "the rest is filled with zeros";
    STR_SafeCopy(buffer, "zzz", 0);
    EXPECT_STREQ(buffer, "ab");
    STR_SafeCopy(nullptr, "a", 5);
    STR_SafeCopy(buffer, nullptr, 5);
    EXPECT_STREQ(buffer, "ab");
}
