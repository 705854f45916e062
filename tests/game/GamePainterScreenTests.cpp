// Shots, capsule, HUD labels and the screens laid over the play field: the squeezed band of
// stage index 4, the boss-defeat burst, STAGE CLEAR, WARNING and GAME OVER.

#include "GamePainterTestSupport.h"

using namespace GamePainterTest;

namespace
{
// The fixed pixel positions in these tests are worked out for this size: x 0.3 lands on pixel 288,
// 0.5 on 480 and 0.6 on 576, while y 0.7 gives 366.1 and rounds to 366. Changing either number
// means working them out again.
constexpr int W = 960, H = 523;

// Needs low green and blue as well as high red, so white text, bright in all three channels, does
// not count.
bool isBrightRed (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 90 && c.getBlue() < 90; }
} // namespace

// Puts one shot of each set at its own x and reads the pixel at its centre, so a wrong colour
// points to a single set.
TEST (GamePainterScreens, ShotsTakeTheirSetsAndStagesColours)
{
    const auto orangered = juce::Colours::orangered.withAlpha ((juce::uint8) 0xf2);
    struct Case
    {
        int stage;
        juce::Colour heroFill, mainFill, altFill;
    };
    // The hero's yellow is the same in every row. Stage index 8 changes only the alternate set,
    // and index 9 changes both boss sets.
    const Case cases[] {
        { 2, juce::Colours::yellow.withAlpha ((juce::uint8) 0xfa), orangered, orangered },
        { 8, juce::Colours::yellow.withAlpha ((juce::uint8) 0xfa), orangered, juce::Colours::deeppink.withAlpha ((juce::uint8) 0xf5) },
        { 9, juce::Colours::yellow.withAlpha ((juce::uint8) 0xfa), juce::Colour (0xf58c001fu), juce::Colour (0xfaf21a8cu) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage);
        auto s = playState();
        s.stageIndex = c.stage;
        s.bossActive = true;
        s.bossX = 2.0f; // off screen
        // Two x values against one y: the arrays may differ in length, and the shot without a y
        // must still be drawn, hence the check at (336, 2) below.
        s.heroShotX.addArray ({ 0.3f, 0.35f });
        s.heroShotY.add (0.7f); // the second shot has no y: it flies at the top edge
        s.bossShotX.add (0.5f);
        s.bossShotY.add (0.7f);
        s.bossAltShotX.add (0.6f);
        s.bossAltShotY.add (0.7f);
        const auto image = renderImage (s);
        const int y = juce::roundToInt (0.7f * H);
        EXPECT_TRUE (near (image.getPixelAt (288, y), over (c.heroFill), 3)) << image.getPixelAt (288, y).toDisplayString (false);
        EXPECT_TRUE (near (image.getPixelAt (336, 2), over (c.heroFill))) << image.getPixelAt (336, 2).toDisplayString (false);
        EXPECT_TRUE (near (image.getPixelAt (480, y), over (c.mainFill))) << image.getPixelAt (480, y).toDisplayString (false);
        EXPECT_TRUE (near (image.getPixelAt (576, y), over (c.altFill))) << image.getPixelAt (576, y).toDisplayString (false);
        // Nine pixels right of the boss shot's centre is bare face again, which keeps the disc's
        // radius below 9.
        EXPECT_TRUE (isFace (image.getPixelAt (480 + 9, y)));
    }
}

TEST (GamePainterScreens, CapsuleColourFollowsItsKind)
{
    struct Case
    {
        int kind;
        // Position in the colour list handed to nearestOf below, so the two must keep the same
        // order.
        int colour; // 0 limegreen, 1 orange, 2 hotpink
    };
    // The last row is an active capsule of no kind: it is still drawn, in the limegreen of the
    // three-way one.
    const Case cases[] { { powerUpThreeWay, 0 }, { powerUpFiveWay, 1 }, { powerUpHeal, 2 }, { powerUpNone, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        auto s = playState();
        s.powerUpActive = true;
        s.powerUpKind = c.kind;
        s.powerUpX = 0.5f;
        s.powerUpY = 0.6f;
        const auto image = renderImage (s);
        // Inside the core (radius 9), beside the label.
        const auto core = image.getPixelAt (480 - 6, juce::roundToInt (0.6f * H) - 5);
        // Six left and five up is about 7.8 px from the centre, inside the core. The nearest of
        // the three colours is enough, so shading within the core does not matter.
        EXPECT_EQ (nearestOf (core, { 0x32cd32, 0xffa500, 0xff69b4 }), c.colour) << core.toDisplayString (false);
        // The outer glow reaches 23 px out.
        EXPECT_FALSE (isFace (image.getPixelAt (480 + 20, juce::roundToInt (0.6f * H)), 1));
    }

    // A position alone draws nothing: with the flag off, the same core pixel stays bare.
    auto s = playState();
    s.powerUpActive = false;
    s.powerUpX = 0.5f;
    s.powerUpY = 0.6f;
    EXPECT_TRUE (isFace (renderImage (s).getPixelAt (480 - 6, juce::roundToInt (0.6f * H) - 5)));
}

// The label is never read as text. Two renders are compared inside its rectangle: no differing
// pixel means the same words, and more than a few means other words.
TEST (GamePainterScreens, StageLabelNamesTheLastStageByMode)
{
    const juce::Rectangle<int> label { 700, 478, 232, 30 };
    auto render = [&] (bool attack, int stage)
    {
        auto s = playState();
        s.scoreAttackMode = attack;
        s.stageIndex = stage;
        s.bossActive = true; // no WARNING screen on the last stage
        s.bossX = 2.0f;
        return renderImage (s);
    };
    EXPECT_EQ (countDifferent (render (false, 8), render (true, 8), label), 0);   // both "STAGE 9"
    EXPECT_GT (countDifferent (render (false, 9), render (true, 9), label), 20);  // "LAST STAGE" / "ATTACK 1"
    // Only the digit changes between these two labels, so the threshold is lower than for a whole
    // new text.
    EXPECT_GT (countDifferent (render (true, 9), render (true, 10), label), 5);   // "ATTACK 1" / "ATTACK 2"
    EXPECT_EQ (countDifferent (render (false, 9), render (false, 12), label), 0); // both "LAST STAGE"

    // The loop count shows in Score Attack only, under the score.
    const juce::Rectangle<int> loop { 700, 52, 232, 22 };
    auto isGoldText = [] (juce::Colour c) { return isGold (c); };
    EXPECT_GT (countPixels (render (true, 3), loop, isGoldText), 20);
    EXPECT_EQ (countPixels (render (false, 3), loop, isGoldText), 0);
}

// Stage index 3 runs through the same checks as the control: each comparison with `bands` must
// hold at index 4 and fail at index 3, so a band drawn on the wrong stage is caught too.
TEST (GamePainterScreens, StageIndexFourDarkensAllButTheHerosBandWhileItsBossIsUp)
{
    for (const int stage : { 3, 4 })
    {
        SCOPED_TRACE (stage);
        auto s = playState();
        s.stageIndex = stage;
        s.bossActive = true;
        s.bossX = 2.0f;
        const auto image = renderImage (s);
        const auto darkened = over (juce::Colours::black.withAlpha ((juce::uint8) 0x7a));
        const bool bands = stage == 4;
        // Bands: rows 0..198 and 324..522; the lit band in between.
        EXPECT_EQ (near (image.getPixelAt (200, 190), darkened), bands);
        EXPECT_EQ (near (image.getPixelAt (200, 400), darkened), bands);
        EXPECT_TRUE (isFace (image.getPixelAt (200, 262)));
        // A faint line marks each edge.
        EXPECT_EQ (image.getPixelAt (200, 199).getRed() > image.getPixelAt (200, 190).getRed(), bands);
    }

    // Not while the regular enemies fly.
    auto s = playState();
    // Only the stage index is set here, so the index without a boss must leave row 190 undarkened.
    s.stageIndex = 4;
    EXPECT_TRUE (isFace (renderImage (s).getPixelAt (200, 190)));
}

// The state holds the burst's end time, not its start: 700 ms left is a burst just begun, 350 is
// halfway and 0 is already over.
TEST (GamePainterScreens, BossBurstTakesTheBeatenBossColourAndFades)
{
    struct Case
    {
        int kind;
        juce::int64 leftMs;
        int colour; // index into the burst colours, -1 none
    };
    // Kind 8 falls back to the first colour. Kind -1 draws no burst even with time left, and kind
    // 2 with no time left draws none either.
    const Case cases[] { { 0, 700, 0 }, { 1, 700, 1 }, { 2, 700, 2 }, { 3, 700, 3 }, { 8, 700, 0 },
                         { -1, 700, -1 }, { 2, 0, -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + juce::String (c.leftMs));
        auto s = playState();
        s.defeatedBossKind = c.kind;
        s.bossBurstUntilMs = (juce::uint32) (nowMs + c.leftMs);
        s.bossBurstX = 0.5f;
        s.bossBurstY = 0.6f;
        const auto image = renderImage (s);
        const int cy = juce::roundToInt (0.6f * H);
        // On the outer ring (radius 24 at its start), off the cross.
        const auto ring = image.getPixelAt (480 + 17, cy + 17);
        // 17 px right and 17 down is about 24 px from the centre, so the sample sits on the ring
        // and, being diagonal, clear of the cross.
        if (c.colour < 0)
            EXPECT_TRUE (isFace (ring));
        else
            EXPECT_EQ (nearestOf (ring, { 0x4cf2ff, 0xc78f3d, 0xb866ff, 0xff574c }), c.colour) << ring.toDisplayString (false);
    }

    // Later in its 700 ms the burst is wider and fainter.
    auto at = [] (juce::int64 leftMs)
    {
        auto s = playState();
        s.defeatedBossKind = 0;
        s.bossBurstUntilMs = (juce::uint32) (nowMs + leftMs);
        s.bossBurstX = 0.5f;
        s.bossBurstY = 0.6f;
        return renderImage (s);
    };
    const int cy = juce::roundToInt (0.6f * H);
    // 50 px out is beyond the starting radius of 24, so it is bare at first and must be painted by
    // halfway.
    EXPECT_TRUE (isFace (at (700).getPixelAt (480 + 50, cy)));
    EXPECT_FALSE (isFace (at (350).getPixelAt (480 + 50, cy)));
}

// Kinds 1 to 3 tint the title; kinds 0 and 6 leave it white.
TEST (GamePainterScreens, StageClearIsTintedByTheBeatenBossAndEndsOnTime)
{
    const juce::Rectangle<int> title { 300, 366, 360, 22 };
    struct Case
    {
        int kind;
        int tint; // 0 white, 1 0xebd6ad, 2 0xdbc7ff, 3 0xffbdb2
    };
    const Case cases[] { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 6, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        auto s = playState();
        s.defeatedBossKind = c.kind;
        s.stageClearUntilMs = nowMs + 1100;
        const auto image = renderImage (s);
        // The brightest pixel in the title's rectangle stands for the text colour, because the
        // edges of glyphs are blended with what lies behind them.
        juce::Colour brightest = faceColour;
        for (int y = title.getY(); y < title.getBottom(); ++y)
            for (int x = title.getX(); x < title.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                    brightest = image.getPixelAt (x, y);
        EXPECT_EQ (nearestOf (brightest, { 0xffffff, 0xebd6ad, 0xdbc7ff, 0xffbdb2 }), c.tint) << brightest.toDisplayString (false);
    }

    auto s = playState();
    s.defeatedBossKind = 1;
    // An end time equal to now counts as over, so nothing may be left in the title's area.
    s.stageClearUntilMs = nowMs;
    EXPECT_EQ (countPixels (renderImage (s), { 40, 300, 880, 140 }, [] (juce::Colour p) { return ! isFace (p); }), 0);
}

TEST (GamePainterScreens, WarningShowsOnlyBeforeTheLastBossAppears)
{
    struct Case
    {
        const char* name;
        int stage;
        bool bossActive, gameOver;
        bool warning;
    };
    // Each later row changes one condition of the first, so boss, game over and stage are each
    // shown to hold the warning back. Names count stages from one: "stage 9" is index 8.
    const Case cases[] { { "last stage", 9, false, false, true },
                         { "last boss up", 9, true, false, false },
                         { "game over", 9, false, true, false },
                         { "stage 9", 8, false, false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = playState();
        s.stageIndex = c.stage;
        s.bossActive = c.bossActive;
        s.bossX = 2.0f;
        s.gameOver = c.gameOver;
        const auto image = renderImage (s);
        // The whole window darkens, a red glow fills its middle and WARNING burns across it.
        EXPECT_EQ (image.getPixelAt (5, H - 5).getRed() < 12, c.warning);
        const auto glow = image.getPixelAt (200, 262);
        // Red must lead green by more than 20, which a merely darkened grey pixel would not do.
        EXPECT_EQ (glow.getRed() > glow.getGreen() + 20, c.warning);
        EXPECT_EQ (countPixels (image, { 300, 330, 360, 40 }, isBrightRed) > 50, c.warning);
    }
}

// Both passes use the same finished game and differ only in mode, and each check must flip with
// it: red text in story, a dark panel in Score Attack.
TEST (GamePainterScreens, StoryGameOverIsRedTextWhileScoreAttackShowsItsResult)
{
    const juce::Rectangle<int> gameOverText { 300, 365, 360, 40 };
    for (const bool attack : { false, true })
    {
        SCOPED_TRACE (attack ? "score attack" : "story");
        auto s = playState();
        s.gameOver = true;
        s.lives = 0;
        s.scoreAttackMode = attack;
        const auto image = renderImage (s);
        EXPECT_EQ (countPixels (image, gameOverText, isBrightRed) > 100, ! attack);
        // The result's panel: dark inside, at (44, 115).
        EXPECT_EQ (image.getPixelAt (60, 300).getRed() < 14, attack);
    }
}
