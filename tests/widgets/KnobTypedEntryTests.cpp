#include "WidgetTestSupport.h"

#include "editor/widgets/SmartKnob.h"
#include "editor/widgets/TypedValueText.h"
#include "editor/widgets/TimeMsText.h"
#include "processor/PluginProcessor.h"

#include <cmath>

using namespace widgettest;

// The typed entry of each knob of the window, attached to the real parameters: the
// knob parses with the parameter's own text function (or, for the time knob in ms mode,
// with the millisecond entry), the value is limited to the range, and the parameter
// follows through the attachment. Text that names no value (no number, or a unit the knob
// does not show) leaves the knob as it was, with the field open showing the value again.
namespace
{
struct Entry
{
    const char* typed;
    bool staysOpen;
    double expected; // plain value; for a field that stays open the value it started with
};

struct KnobCase
{
    const char* paramID;
    double startValue;
    std::vector<Entry> entries;
};

double hzToNorm (double hz) { return std::log (hz / 20.0) / std::log (1000.0); }

void setUpMsEntry (SmartKnob& knob)
{
    knob.setRange (0.0, 1.0, 1.0 / 1999.0);
    knob.inlineAllowedChars = "0123456789";
    knob.inlineMaxChars = 4;
    knob.setInlineEditTextFunctions (ferrovane::text::formatTimeMs, ferrovane::text::parseTimeMs);
}
} // namespace

TEST (KnobTypedEntry, EveryKnobParsesClampsAndKeepsItsValueOnTextThatNamesNone)
{
    const double onGrid = 600.0 / 1999.0; // 601 ms, a step of the time knob's ms grid
    const KnobCase knobs[] {
        { "outGain", 3.0, { { "-6 dB", false, -6.0 }, { "-6.5", false, -6.5 }, { "+2dB", false, 2.0 },
                            { "100", false, 24.0 }, { "abc", true, 3.0 }, { "dB", true, 3.0 }, { "6 apples", true, 3.0 },
                            { "1e5", true, 3.0 }, { "--6", true, 3.0 }, { "", true, 3.0 }, { "  ", true, 3.0 } } },
        { "mix", 0.3, { { "25", false, 0.25 }, { "25%", false, 0.25 }, { " 25 % ", false, 0.25 }, { "150", false, 1.0 },
                        { "abc", true, 0.3 }, { "%", true, 0.3 }, { "25 dB", true, 0.3 }, { "", true, 0.3 } } },
        { "feedback", 0.52, { { "50%", false, 0.5 }, { "110", false, 1.1 }, { "120%", false, 1.1 },
                              { "abc", true, 0.52 }, { "xyz", true, 0.52 }, { "5x", true, 0.52 }, { "", true, 0.52 } } },
        { "stereo", 0.8, { { "150", false, 1.5 }, { "300", false, 2.0 }, { "-5", false, 0.0 },
                           { "q", true, 0.8 }, { ".", true, 0.8 }, { "", true, 0.8 } } },
        { "lrOffset", 5.0, { { "-7ms", false, -7.0 }, { "12", false, 12.0 }, { "-40ms", false, -30.0 },
                             { "abc", true, 5.0 }, { "ms", true, 5.0 }, { "", true, 5.0 } } },
        { "lofiAmt", 0.6, { { "40", false, 0.4 }, { "200", false, 1.0 }, { "q", true, 0.6 }, { "", true, 0.6 } } },
        { "hpf", 0.2, { { "off", false, 0.0 }, { "1k", false, hzToNorm (1000.0) }, { "10 Hz", false, 0.0 },
                        { "2 kHz", false, hzToNorm (2000.0) }, { "abc", true, 0.2 }, { "Hz", true, 0.2 },
                        { "", true, 0.2 } } },
        { "lpf", 0.8, { { "1.5k", false, hzToNorm (1500.0) }, { "OFF", false, 1.0 }, { "99999", false, 1.0 },
                        { "abc", true, 0.8 }, { "offf", true, 0.8 }, { "", true, 0.8 } } },
        { "time", onGrid, { { "1", false, 0.0 }, { "2000", false, 1.0 }, { "0500", false, 499.0 / 1999.0 },
                         { "12ab", false, 11.0 / 1999.0 }, // letters cannot be typed
                         { "0", true, onGrid }, { "2001", true, onGrid }, { "99999", true, onGrid }, // "9999"
                         { "", true, onGrid }, { "abc", true, onGrid } } },
    };

    FerrovaneAudioProcessor processor;
    auto& apvts = processor.apvts;

    for (const auto& k : knobs)
    {
        SmartKnob knob;
        knob.setBounds (0, 0, 119, 119);
        juce::AudioProcessorValueTreeState::SliderAttachment attachment (apvts, k.paramID, knob);
        knob.inlineValueForm = typedValueFormFor (k.paramID); // as the window sets it
        const bool msEntry = juce::String (k.paramID) == "time";
        if (msEntry)
            setUpMsEntry (knob);

        for (const auto& e : k.entries)
        {
            SCOPED_TRACE (juce::String (k.paramID) + " <- '" + e.typed + "'");
            knob.setValue (k.startValue, juce::sendNotificationSync);
            ASSERT_NEAR (apvts.getRawParameterValue (k.paramID)->load(), k.startValue, 1e-5);

            knob.beginInlineEdit();
            ASSERT_NE (knob.inlineEditor, nullptr);
            if (msEntry)
                EXPECT_EQ (knob.inlineEditor->getText(), ferrovane::text::formatTimeMs (k.startValue));
            else
                EXPECT_EQ (knob.inlineEditor->getText(), knob.getTextFromValue (k.startValue));

            knob.inlineEditor->selectAll();
            knob.inlineEditor->insertTextAtCaret (e.typed);
            knob.inlineEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            pumpMessages (10);

            EXPECT_EQ (knob.inlineEditor != nullptr, e.staysOpen);
            if (knob.inlineEditor != nullptr)
            {
                EXPECT_EQ (knob.inlineEditor->getText(), msEntry ? ferrovane::text::formatTimeMs (k.startValue)
                                                                 : knob.getTextFromValue (k.startValue))
                    << "the field shows the value again";
            }
            EXPECT_NEAR (knob.getValue(), e.expected, 1e-5);
            EXPECT_NEAR (apvts.getRawParameterValue (k.paramID)->load(), e.expected, 1e-5);
            knob.closeInlineEditor();
        }
    }
}

TEST (TimeMsText, FormatsAndParsesWholeMilliseconds)
{
    using ferrovane::text::formatTimeMs;
    using ferrovane::text::parseTimeMs;

    EXPECT_EQ (formatTimeMs (0.0), "1");
    EXPECT_EQ (formatTimeMs (1.0), "2000");
    EXPECT_EQ (formatTimeMs (499.0 / 1999.0), "500");
    EXPECT_EQ (formatTimeMs (0.5), "1001"); // 1000.5 rounds away from zero
    EXPECT_EQ (formatTimeMs (-3.0), "1");
    EXPECT_EQ (formatTimeMs (7.0), "2000");

    struct Case
    {
        const char* text;
        bool accepted;
        double value;
    };
    const Case cases[] {
        { "1", true, 0.0 },         { "2000", true, 1.0 },        { "0500", true, 499.0 / 1999.0 },
        { " 42 ", true, 41.0 / 1999.0 }, { "00000001", true, 0.0 },
        { "0", false, 0 },          { "2001", false, 0 },         { "", false, 0 },
        { "  ", false, 0 },         { "-5", false, 0 },           { "5.5", false, 0 },
        { "12ms", false, 0 },       { "99999999999999999999", false, 0 },
    };
    for (const auto& c : cases)
    {
        double value = -1.0;
        EXPECT_EQ (parseTimeMs (c.text, value), c.accepted) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ (value, c.accepted ? c.value : -1.0) << "'" << c.text << "'";
    }
}

// A typed value is a gesture of its own: the host is told it begins and ends, and one
// undo takes back the typed value alone, not the knob turn before it.
TEST (KnobTypedEntry, TypedValueIsOneUndoStepAndOneHostGesture)
{
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        int begins = 0, ends = 0;
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    };

    FerrovaneAudioProcessor processor;
    auto& apvts = processor.apvts;
    auto* mix = apvts.getParameter ("mix");
    GestureCounter gestures;
    mix->addListener (&gestures);

    SmartKnob knob;
    knob.setBounds (0, 0, 119, 119);
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (apvts, "mix", knob);

    {
        const juce::Slider::ScopedDragNotification turn (knob); // a knob turn
        knob.setValue (0.3, juce::sendNotificationSync);
    }
    apvts.copyState(); // the tree takes the turned value into the turn's transaction
    gestures.begins = gestures.ends = 0;

    knob.beginInlineEdit();
    ASSERT_NE (knob.inlineEditor, nullptr);
    knob.inlineEditor->selectAll();
    knob.inlineEditor->insertTextAtCaret ("80");
    knob.inlineEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (10);
    apvts.copyState();

    EXPECT_EQ (knob.inlineEditor, nullptr);
    EXPECT_NEAR (apvts.getRawParameterValue ("mix")->load(), 0.8, 1e-5);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (apvts.getRawParameterValue ("mix")->load(), 0.3, 1e-5);

    mix->removeListener (&gestures);
}
