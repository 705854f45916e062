// The UTF-8 check that stands before every XML parse of a saved state or preset file: each
// kind of malformed sequence is refused, every well-formed one passes, right up to the edges
// of each range.

#include "state/StrictUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Utf8Case
{
    const char* what;
    // A std::string and not a plain pointer, because some cases contain a zero byte and need their
    // length kept.
    std::string bytes;
    bool valid;
};

class StrictUtf8 : public ::testing::TestWithParam<Utf8Case>
{
};

// Spells the bytes out for failure messages, since malformed text may not print: C3 A9 becomes "C3
// A9 " with a space after each byte.
std::string hex (const std::string& bytes)
{
    std::string out;
    const char* digits = "0123456789ABCDEF";
    for (const auto c : bytes)
    {
        // Plain char may be signed; without the cast a byte such as C3 would turn negative and
        // index outside the digit table.
        const auto u = (unsigned char) c;
        // The high half comes first: C3 shifted by four is 12, giving C, and its low half is 3.
        out += digits[u >> 4];
        out += digits[u & 15];
        out += ' ';
    }
    return out;
}
} // namespace

TEST_P (StrictUtf8, AcceptsOnlyWellFormedSequences)
{
    const auto& c = GetParam();
    EXPECT_EQ (ferrovane::isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.valid) << c.what << ": " << hex (c.bytes);

    // Surrounded by plain text the answer is the same: nothing is skipped or read across.
    const auto wrapped = "<a b=\"" + c.bytes + "\"/>";
    // Wrapping changes what follows a sequence cut short: alone, C3 meets the end of the input,
    // while here it meets a quote character. Both ways must be refused.
    EXPECT_EQ (ferrovane::isStrictUtf8 (wrapped.data(), wrapped.size()), c.valid) << c.what << " (wrapped)";
}

// Valid and invalid rows meet at the edges of each range. E0 9F BF would decode to U+07FF, which
// fits in two bytes, and F0 8F BF BF to U+FFFF, which fits in three, so both are overlong; ED A0
// 80 would be U+D800 and F4 90 80 80 would be U+110000. Rows with a zero byte pass their length,
// as a bare literal would end at the zero. A hex escape takes in every hex digit after it, so the
// plain character behind one must not be a digit or a letter from A to F.
INSTANTIATE_TEST_SUITE_P (Sequences, StrictUtf8, ::testing::Values (
    Utf8Case { "empty", "", true },
    Utf8Case { "ASCII", "PARAMS mix=0.5", true },
    Utf8Case { "a zero byte", std::string ("a\0b", 3), true },
    Utf8Case { "two bytes, lowest", "\xC2\x80", true },
    Utf8Case { "two bytes, highest", "\xDF\xBF", true },
    Utf8Case { "three bytes, lowest", "\xE0\xA0\x80", true },
    Utf8Case { "last before the surrogates", "\xED\x9F\xBF", true },
    Utf8Case { "first after the surrogates", "\xEE\x80\x80", true },
    Utf8Case { "three bytes, highest", "\xEF\xBF\xBF", true },
    Utf8Case { "four bytes, lowest", "\xF0\x90\x80\x80", true },
    Utf8Case { "U+10FFFF", "\xF4\x8F\xBF\xBF", true },
    Utf8Case { "mixed text", "caf\xC3\xA9 \xE2\x86\xB6 \xF0\x9F\x8E\xB8", true },

    Utf8Case { "a lead byte before a plain character", "\xCB.", false },
    Utf8Case { "overlong two bytes (C1 B2)", "\xC1\xB2", false },
    Utf8Case { "overlong slash (C0 AF)", "\xC0\xAF", false },
    Utf8Case { "overlong zero (C0 80)", "\xC0\x80", false },
    Utf8Case { "overlong three bytes", "\xE0\x9F\xBF", false },
    Utf8Case { "overlong four bytes", "\xF0\x8F\xBF\xBF", false },
    Utf8Case { "first surrogate", "\xED\xA0\x80", false },
    Utf8Case { "last surrogate", "\xED\xBF\xBF", false },
    Utf8Case { "past U+10FFFF", "\xF4\x90\x80\x80", false },
    Utf8Case { "lead byte F5", "\xF5\x80\x80\x80", false },
    Utf8Case { "byte FF", "\xFF", false },
    Utf8Case { "byte FE", "\xFE", false },
    Utf8Case { "a stray continuation byte", "\x80", false },
    Utf8Case { "a continuation byte too many", "\xC3\xA9\xA9", false },
    Utf8Case { "two bytes cut short", "\xC3", false },
    Utf8Case { "three bytes cut after two", "\xE2\x86", false },
    Utf8Case { "four bytes cut after three", "\xF0\x9F\x8E", false },
    Utf8Case { "third byte not a continuation", "\xE2\x86.", false },
    Utf8Case { "fourth byte not a continuation", "\xF0\x9F\x8E.", false },
    Utf8Case { "a lead byte before a zero byte", std::string ("\xE2\0\x80", 3), false }),
    [] (const auto& testInfo) { return "case" + std::to_string (testInfo.index); });

// Uses one three-byte character with shrinking lengths, so the missing bytes are really there in
// memory and reading them would wrongly give true.
TEST (StrictUtf8Bounds, ReadsNoByteBeyondTheLengthItIsGiven)
{
    // A valid sequence whose end lies past the length is cut short.
    const char bytes[] = "\xE2\x86\xB6";
    EXPECT_TRUE (ferrovane::isStrictUtf8 (bytes, 3));
    EXPECT_FALSE (ferrovane::isStrictUtf8 (bytes, 2));
    EXPECT_FALSE (ferrovane::isStrictUtf8 (bytes, 1));
    // No bytes is valid text, whatever the pointer; the null pointer on the next line must give
    // the same answer.
    EXPECT_TRUE (ferrovane::isStrictUtf8 (bytes, 0));
    EXPECT_TRUE (ferrovane::isStrictUtf8 (nullptr, 0));
    // A null pointer with a length has nothing to read, so the check must answer false and not
    // follow the pointer.
    EXPECT_FALSE (ferrovane::isStrictUtf8 (nullptr, 1));
}
