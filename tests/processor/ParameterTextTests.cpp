/*
 * Checks the conversions between parameter values and the text shown for them, one table per
 * direction. Each row carries the function to call along with its input and expected result, so a
 * single test body serves all rows of a table. Formatting must match exactly, while parsing is
 * compared within a small tolerance.
 */
#include "processor/ParameterText.h"

#include <gtest/gtest.h>

#include <functional>

namespace t = ferrovane::text;

struct TextCase
{
    const char* name;
    // std::function lets rows with different formatters share one type.
    std::function<juce::String (float)> toText;
    float value;
    const char* expected;
};

class ValueToText : public ::testing::TestWithParam<TextCase> {};

TEST_P (ValueToText, FormatsAsTheHostShowsIt)
{
    const auto& c = GetParam();
    EXPECT_EQ (c.toText (c.value), juce::String (c.expected)) << c.name << " at " << c.value;
}

// The filter rows follow 20 * 1000^value Hz: 0.5 gives 632 Hz and 0.9994 gives 19917 Hz. The
// high-pass reads OFF at 0 and the low-pass from 0.9995. A gain that rounds to zero from below,
// such as -0.04, must not show a minus sign.
INSTANTIATE_TEST_SUITE_P (AllParameters, ValueToText, ::testing::Values (
    TextCase { "outGain", t::gainToText, 0.0f, "+0.0 dB" },
    TextCase { "outGain", t::gainToText, -6.5f, "-6.5 dB" },
    TextCase { "outGain", t::gainToText, 24.0f, "+24.0 dB" },
    TextCase { "outGain", t::gainToText, -0.04f, "+0.0 dB" },
    TextCase { "mix", t::mixToText, 0.5f, "50.0%" },
    TextCase { "mix", t::mixToText, 1.0f / 3.0f, "33.3%" },
    TextCase { "feedback", t::feedbackToText, 1.1f, "110%" },
    TextCase { "feedback", t::feedbackToText, 0.35f, "35%" },
    TextCase { "stereo", t::widthToText, 1.0f, "100%" },
    TextCase { "stereo", t::widthToText, 2.0f, "200%" },
    TextCase { "lrOffset", t::offsetToText, 12.4f, "+12 ms" },
    TextCase { "lrOffset", t::offsetToText, -7.0f, "-7 ms" },
    TextCase { "lrOffset", t::offsetToText, 0.0f, "+0 ms" },
    TextCase { "lofiAmt", t::amountToText, 0.125f, "13%" }, // halves round away from zero
    TextCase { "hpf", t::highPassToText, 0.0f, "OFF" },
    TextCase { "hpf", t::highPassToText, 0.5f, "632Hz" },
    TextCase { "hpf", t::highPassToText, 0.0001f, "20Hz" },
    TextCase { "hpf", t::highPassToText, 1.0f, "20kHz" },
    TextCase { "lpf", t::lowPassToText, 0.9994f, "19917Hz" },
    TextCase { "lpf", t::lowPassToText, 0.9995f, "OFF" },
    TextCase { "link", t::linkToText, 0.5f, "50%" }));

struct ParseCase
{
    const char* name;
    std::function<float (const juce::String&)> fromText;
    const char* text;
    float expected;
};

class TextToValue : public ::testing::TestWithParam<ParseCase> {};

TEST_P (TextToValue, ParsesTypedText)
{
    const auto& c = GetParam();
    // The tolerance covers expected values written to four decimals: 1.5k is log10(1500 / 20) / 3,
    // about 0.62502, against 0.6250 in the table.
    EXPECT_NEAR (c.fromText (c.text), c.expected, 1.0e-4f) << c.name << " from '" << c.text << "'";
}

// Out-of-range numbers are clamped, so 100 dB becomes 24 and -40 ms becomes -30. Zero hertz means
// off for both filters, which lies at opposite ends: 1 for the low-pass and 0 for the high-pass.
INSTANTIATE_TEST_SUITE_P (AllParameters, TextToValue, ::testing::Values (
    ParseCase { "outGain", t::gainFromText, "-6 dB", -6.0f },
    ParseCase { "outGain", t::gainFromText, "abc", 0.0f },
    ParseCase { "outGain", t::gainFromText, "100", 24.0f },
    ParseCase { "outGain", t::gainFromText, "+3.5dB", 3.5f },
    ParseCase { "mix", t::mixFromText, "25%", 0.25f },
    ParseCase { "mix", t::mixFromText, "", 0.5f },
    ParseCase { "feedback", t::feedbackFromText, "120%", 1.1f },
    ParseCase { "feedback", t::feedbackFromText, "", 0.35f },
    ParseCase { "feedback", t::feedbackFromText, "110", 1.1f },
    ParseCase { "stereo", t::widthFromText, "150", 1.5f },
    ParseCase { "stereo", t::widthFromText, "", 1.0f },
    ParseCase { "lrOffset", t::offsetFromText, "-40ms", -30.0f },
    ParseCase { "lrOffset", t::offsetFromText, " 7 ms ", 7.0f },
    ParseCase { "lofiAmt", t::amountFromText, "", 0.0f },
    ParseCase { "lpf", t::lowPassFromText, "1.5k", 0.6250f },
    ParseCase { "lpf", t::lowPassFromText, "off", 1.0f },
    ParseCase { "lpf", t::lowPassFromText, "0 Hz", 1.0f },
    ParseCase { "hpf", t::highPassFromText, "k", 1.0f },
    ParseCase { "hpf", t::highPassFromText, "0", 0.0f },
    ParseCase { "hpf", t::highPassFromText, "10 Hz", 0.0f },
    ParseCase { "link", t::linkFromText, "abc", 0.5f }));  // nothing numeric: the default
