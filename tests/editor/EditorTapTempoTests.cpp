#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

// TAP with a clock of the test's own: the mean of up to three accepted intervals sets the
// delay time; out-of-range and deviating intervals restart the sequence.

namespace
{
float timeForMs (double ms) { return (float) ((ms - 1.0) / 1999.0); }
} // namespace

class TapTempoTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        setPlain ("timeMode", 1.0f);
        setPlain ("time", 0.0f);
        openEditor();
        inside (*editor).highResolutionMsClock() = [this] { return clockMs; };
        flushParametersToTree();
        processor->undoManager.clearUndoHistory();
    }

    // Taps at the given times (ms of the test clock).
    void tapAt (std::initializer_list<double> times)
    {
        for (const double t : times)
        {
            clockMs = t;
            inside (*editor).tapButton().triggerClick(); // a posted click: delivered at this time
            ASSERT_TRUE (widgettest::deliverPostedMessages());
        }
    }

    double clockMs = 10000.0;
};

TEST_F (TapTempoTest, IntervalsSetTheDelayTime)
{
    struct Case
    {
        const char* name;
        std::vector<double> taps;
        double expectedMs; // 0: the time stays where it was
    };

    const Case cases[] = {
        { "two taps 500 ms apart", { 0, 500 }, 500.0 },
        { "500 then 520", { 0, 500, 1020 }, 510.0 },
        { "a deviating 800 restarts without changing the time", { 0, 500, 1020, 1820 }, 510.0 },
        { "a close 560 is accepted", { 0, 500, 1020, 1580 }, (500.0 + 520.0 + 560.0) / 3.0 },
        { "only the last three intervals count", { 0, 500, 1010, 1530, 2060, 2600 }, 530.0 },
        { "90 ms restarts", { 0, 90 }, 0.0 },
        { "2500 ms restarts", { 0, 2500 }, 0.0 },
        { "a restart is a first tap", { 0, 2500, 2900 }, 400.0 },
        { "a first tap sets nothing", { 0 }, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setPlain ("time", 0.0f);
        inside (*editor).tapTempo().endSequenceIfDue (1.0e12, true);

        for (const double t : c.taps)
            tapAt ({ 100000.0 + t });

        const float expected = c.expectedMs > 0.0 ? timeForMs (c.expectedMs) : 0.0f;
        EXPECT_NEAR (raw ("time"), expected, 1.0e-6);
        EXPECT_NEAR (inside (*editor).timeKnob().getValue(), expected, 0.6 / 1999.0);
        EXPECT_TRUE (inside (*editor).tapButton().getToggleState());
    }
}

TEST_F (TapTempoTest, TheSequenceEndsAfter2100MsOrAtPowerOff)
{
    tapAt ({ 0, 500 });
    EXPECT_EQ (inside (*editor).displayText(), "500");

    clockMs = 500 + 2100;
    pumpTicks (2);
    EXPECT_TRUE (inside (*editor).tapButton().getToggleState()) << "not yet: exactly 2100 ms";

    clockMs = 500 + 2101;
    ASSERT_TRUE (pumpUntil ([&] { return ! inside (*editor).tapButton().getToggleState(); }));
    EXPECT_LT (inside (*editor).lastTapMs(), 0.0);

    // A tap after the end is a first tap again.
    tapAt ({ 5000, 5400 });
    EXPECT_NEAR (raw ("time"), timeForMs (400.0), 1.0e-6);

    setPlain ("power", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! inside (*editor).tapButton().getToggleState(); }));

    // With the power off TAP does nothing.
    tapAt ({ 6000, 6300 });
    EXPECT_FALSE (inside (*editor).tapButton().getToggleState());
    EXPECT_NEAR (raw ("time"), timeForMs (400.0), 1.0e-6);
}

// A run of taps is one undo step, whatever it sets on the way; an edit in between ends it.
TEST_F (TapTempoTest, ASequenceOfTapsIsOneUndoStep)
{
    tapAt ({ 0, 500 });
    flushParametersToTree();
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "TAP DELAY TIME");

    tapAt ({ 1100 });
    EXPECT_NEAR (raw ("time"), timeForMs (550.0), 1.0e-6);

    inside (*editor).timeModes().setFromUI (1); // another edit opens its own step
    tapAt ({ 1700 });
    EXPECT_NEAR (raw ("time"), timeForMs (566.0 + 2.0 / 3.0), 1.0e-3);
    flushParametersToTree();

    processor->undoManager.undo();
    EXPECT_NEAR (raw ("time"), timeForMs (550.0), 1.0e-6) << "the tap after the edit is a step of its own";
    processor->undoManager.undo();
    EXPECT_EQ (raw ("time"), 0.0f) << "the first two taps and the third are one step";
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (TapTempoTest, InHostModeTapSwitchesToMsInTheSameUndoStep)
{
    setPlain ("timeMode", 0.0f);
    setPlain ("time", 0.5f);
    ASSERT_TRUE (pumpUntil ([&] { return inside (*editor).hostModeButton().getToggleState(); }));
    flushParametersToTree();
    processor->undoManager.clearUndoHistory();

    tapAt ({ 0, 500 });
    EXPECT_TRUE (isOn ("timeMode"));
    EXPECT_TRUE (inside (*editor).msModeButton().getToggleState());
    EXPECT_NEAR (raw ("time"), timeForMs (500.0), 1.0e-6);

    tapAt ({ 1000 }); // the same sequence, now in ms mode: still the same step
    EXPECT_NEAR (raw ("time"), timeForMs (500.0), 1.0e-6);

    flushParametersToTree();
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "TIME MODE");
    processor->undoManager.undo();
    EXPECT_FALSE (isOn ("timeMode"));
    EXPECT_EQ (raw ("time"), 0.5f);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (TapTempoTest, TapClosesTheTimeKnobsTypedEntry)
{
    inside (*editor).timeKnob().beginInlineEdit();
    ASSERT_TRUE (inside (*editor).timeKnob().isInlineEditorOpen());
    tapAt ({ 0 });
    EXPECT_FALSE (inside (*editor).timeKnob().isInlineEditorOpen());
}
