/*
 * Checks how turning the link knob becomes new HPF and LPF values. A drag first moves the two
 * filter knobs and parks the pair in the editor; a later pass of the UI loop sends the parked pair
 * to the parameters. That is why the tests read the knobs straight after a drag, but the
 * parameters only after waitForParameters(). The mouse driver is bound to the link knob of the
 * open editor, and the tests set a starting band before they drag.
 */
#include "EditorTestSupport.h"

#include <numeric>

// The endless link knob slides the HPF/LPF band as a whole. Drags are made with real mouse
// events on the knob: 300 pixels of upward drag turn it once round.

namespace
{
constexpr float pixelsPerTurn = 300.0f;

bool hasPending (FerrovaneAudioProcessorEditor& e)
{
    return inside (e).linkPairWaiting();
}
} // namespace

class FilterLinkTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The driver needs a live knob, so the editor is opened here, before a test body runs.
        link = std::make_unique<widgettest::MouseDriver> (inside (openEditor()).filterLinkKnob());
    }

    // One drag: each entry is a move of the knob (fraction of a turn, upward positive).
    void drag (const std::vector<float>& moves, bool release = true)
    {
        link->down ({ 10.0f, 10.0f });
        float y = 10.0f;
        for (const float move : moves)
        {
            // Screen y grows downwards, so an upward move is subtracted. y carries over from move
            // to move, which makes each entry relative to the one before: 0.05 is 15 pixels
            // further up.
            y -= move * pixelsPerTurn;
            link->dragTo ({ 10.0f, y });
        }
        if (release)
            link->up();
    }

    void waitForParameters()
    {
        ASSERT_TRUE (pumpUntil ([this] { return ! hasPending (*editor); }));
    }

    std::unique_ptr<widgettest::MouseDriver> link;
};

TEST_F (FilterLinkTest, DragsMoveTheBandAndKeepItsWidth)
{
    struct Case
    {
        const char* name;
        float hpf, lpf, knobStart;
        std::vector<float> moves;
        float expectedHpf, expectedLpf;
    };

    // The band shifts by 0.6 of the knob's travel: 0.05 gives 0.03, and 0.3, counted as 0.075,
    // gives 0.045. Three moves of 0.001 add up to one shift of 0.0018. Going from 0.98 past the
    // top to 0.02 is still 0.04 upwards. An end that reaches 0 or 1 stops both: from 0.99 the LPF
    // can rise only 0.01, so the HPF goes from 0.4 to 0.41. The narrow band's centre moves from
    // 0.5025 to 0.5325, with 0.01 on either side.
    const Case cases[] = {
        { "one move up by 0.05", 0.2f, 0.7f, 0.5f, { 0.05f }, 0.23f, 0.73f },
        { "one move down by 0.05", 0.2f, 0.7f, 0.5f, { -0.05f }, 0.17f, 0.67f },
        { "a move of 0.3 counts as 0.075", 0.2f, 0.7f, 0.5f, { 0.3f }, 0.245f, 0.745f },
        { "moves below 0.00055 are dropped", 0.2f, 0.7f, 0.5f, std::vector<float> (10, 0.0005f), 0.2f, 0.7f },
        { "moves of 0.001 wait for 0.0021", 0.2f, 0.7f, 0.5f, { 0.001f, 0.001f }, 0.2f, 0.7f },
        { "and then move together", 0.2f, 0.7f, 0.5f, { 0.001f, 0.001f, 0.001f }, 0.2018f, 0.7018f },
        { "across the wrap point", 0.2f, 0.7f, 0.98f, { 0.04f }, 0.224f, 0.724f },
        { "hpf at its stop counts as 0.01", 0.0f, 0.5f, 0.5f, { 0.05f }, 0.04f, 0.53f },
        { "down to the bottom end", 0.0f, 0.5f, 0.5f, { -0.05f, -0.05f }, 0.0f, 0.49f },
        { "lpf at its stop counts as 0.99", 0.4f, 1.0f, 0.5f, { 0.05f, 0.05f }, 0.41f, 1.0f },
        { "a narrow band widens to 0.02", 0.5f, 0.505f, 0.5f, { 0.05f }, 0.5225f, 0.5425f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setPlain ("hpf", c.hpf);
        setPlain ("lpf", c.lpf);
        // Placed without a notification, so that setting the start is not itself taken for a turn
        // of the knob.
        inside (*editor).filterLinkKnob().setValue (c.knobStart, juce::dontSendNotification);

        drag (c.moves);
        EXPECT_NEAR (inside (*editor).hpfKnob().getValue(), c.expectedHpf, 1.0e-5) << "the knobs follow at once";
        EXPECT_NEAR (inside (*editor).lpfKnob().getValue(), c.expectedLpf, 1.0e-5);

        waitForParameters();
        pumpTicks (1);
        EXPECT_NEAR (raw ("hpf"), c.expectedHpf, 1.0e-5);
        EXPECT_NEAR (raw ("lpf"), c.expectedLpf, 1.0e-5);
    }
}

TEST_F (FilterLinkTest, TheParametersFollowOnTheNextTick)
{
    setPlain ("hpf", 0.2f);
    setPlain ("lpf", 0.7f);

    drag ({ 0.05f }, false);
    EXPECT_TRUE (hasPending (*editor));
    EXPECT_FLOAT_EQ (raw ("hpf"), 0.2f) << "parked until the UI loop sends it";

    waitForParameters();
    EXPECT_NEAR (raw ("hpf"), 0.23f, 1.0e-5);
    EXPECT_NEAR (raw ("lpf"), 0.73f, 1.0e-5);
    link->up();
}

TEST_F (FilterLinkTest, AHeldFilterKnobIsNotMovedByTheLink)
{
    setPlain ("hpf", 0.2f);
    setPlain ("lpf", 0.7f);

    // The callback marks the HPF knob as held without a mouse press, leaving the mouse free for
    // the link knob.
    inside (*editor).hpfKnob().onDragStart();
    drag ({ 0.05f });
    EXPECT_FLOAT_EQ ((float) inside (*editor).hpfKnob().getValue(), 0.2f);
    EXPECT_NEAR (inside (*editor).lpfKnob().getValue(), 0.73f, 1.0e-5);
    // The pair is still worked out for both ends; only the held knob's display stays where it is.
    EXPECT_NEAR (inside (*editor).linkPendingHpf(), 0.23, 1.0e-5);
    inside (*editor).hpfKnob().onDragEnd();
    EXPECT_FALSE (inside (*editor).hpfKnobHeld());
}

TEST_F (FilterLinkTest, OneUndoRevertsAWholeDrag)
{
    setPlain ("hpf", 0.2f);
    setPlain ("lpf", 0.7f);
    // The starting values go into the tree before the history is cleared, or the undo below could
    // take them back as well.
    flushParametersToTree();
    processor->undoManager.clearUndoHistory();

    link->down ({ 10.0f, 10.0f });
    for (int i = 1; i <= 6; ++i)
    {
        // Six pixels are 0.02 of a turn and shift the band by 0.012, so six moves take the HPF
        // from 0.2 to 0.272. Sending and flushing after every move spreads the drag over several
        // writes, which must still undo as one.
        link->dragTo ({ 10.0f, 10.0f - 6.0f * (float) i });
        waitForParameters();
        flushParametersToTree();
    }
    link->up();

    EXPECT_NEAR (raw ("hpf"), 0.2f + 6 * 0.6f * 0.02f, 1.0e-5);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "FILTER LINK");

    processor->undoManager.undo();
    EXPECT_FLOAT_EQ (raw ("hpf"), 0.2f);
    EXPECT_FLOAT_EQ (raw ("lpf"), 0.7f);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (FilterLinkTest, ANewDragSendsThePairTheLastOneLeftPending)
{
    setPlain ("hpf", 0.2f);
    setPlain ("lpf", 0.7f);

    // Two quick drags between two ticks of the UI loop.
    drag ({ 0.05f });
    ASSERT_TRUE (hasPending (*editor));
    drag ({ 0.05f });

    waitForParameters();
    // The second drag starts from the parked 0.23, not from the parameter's old 0.2, so neither
    // shift is lost.
    EXPECT_NEAR (raw ("hpf"), 0.26f, 1.0e-5);
    EXPECT_NEAR (raw ("lpf"), 0.76f, 1.0e-5);
    EXPECT_NEAR (inside (*editor).hpfKnob().getValue(), 0.26f, 1.0e-5);
}

TEST_F (FilterLinkTest, ValueChangesOutsideADragDoNothing)
{
    setPlain ("hpf", 0.2f);
    // The synchronous notification does reach the knob's listeners; what is missing is a drag in
    // progress.
    inside (*editor).filterLinkKnob().setValue (0.9, juce::sendNotificationSync);
    EXPECT_FALSE (hasPending (*editor));
    EXPECT_FLOAT_EQ ((float) inside (*editor).hpfKnob().getValue(), 0.2f);
}
