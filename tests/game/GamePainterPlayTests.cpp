// The play field: sprites and their stand-ins, shots, the capsule, the HUD and the screens
// over the field.

#include "GamePainterTestSupport.h"

using namespace GamePainterTest;

namespace
{
constexpr int W = 960, H = 523;
// With h = 523 the two candidates are 463 and 453, and the smaller one wins. The HUD's sample
// points below are measured from this row.
constexpr int hudBase = 453; // min(max0(h - 60), h - 70)
} // namespace

TEST (GamePainterPlay, LifePipsAreLitByLivesInTheirColour)
{
    enum Look { dark, red, yellow, cyan };
    auto lookOf = [] (juce::Colour c)
    {
        // Tested first, on the strongest channel, so that an unlit pip is dark whatever its tint.
        if (juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) < 90)
            return dark;
        if (c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 60)
            return yellow;
        if (c.getRed() > 200 && c.getGreen() < 60)
            return red;
        if (c.getRed() < 60 && c.getGreen() > 200 && c.getBlue() > 200)
            return cyan;
        return Look (-1);
    };

    for (int lives = 0; lives <= 5; ++lives)
    {
        SCOPED_TRACE (lives);
        auto s = playState();
        s.lives = lives;
        const auto image = renderImage (s);
        // The colour depends on the number of lives and is shared by all lit pips: red for one,
        // yellow for two, cyan from three up. With no lives the red is never expected, because no
        // j is below 0.
        const Look lit = lives < 2 ? red : (lives == 2 ? yellow : cyan);
        // The pips sit 28 px apart, at x = 40, 68, 96, 124 and 152 on row 490.
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ (lookOf (image.getPixelAt (40 + 28 * j, hudBase + 37)), j < lives ? lit : dark) << "pip " << j;
    }
}

TEST (GamePainterPlay, HealingTintsTheLitPipsTowardsPinkAsItsTextFades)
{
    // Three lives make the untinted pip cyan, far from pink in both red and green, so the tint can
    // be read from one pixel.
    auto pip = [] (juce::int64 healLeftMs)
    {
        auto s = playState();
        s.lives = 3;
        s.healTextUntilMs = (juce::uint32) (nowMs + healLeftMs);
        return renderImage (s).getPixelAt (40, hudBase + 37);
    };

    const auto full = pip (700), half = pip (350), ended = pip (0);
    EXPECT_TRUE (near (full, over (juce::Colours::hotpink.withAlpha ((juce::uint8) 0xf2)), 3)) << full.toDisplayString (false);
    // Halfway, only the direction is checked: the red of the pink is still strong, while green has
    // begun to rise from hot pink's 105 towards cyan's 255. The exact mix is left open.
    EXPECT_GT (half.getRed(), 150);
    EXPECT_GT (half.getGreen(), full.getGreen());
    EXPECT_TRUE (near (ended, over (juce::Colours::cyan.withAlpha ((juce::uint8) 0xf2)), 3)) << ended.toDisplayString (false);
}

TEST (GamePainterPlay, ShotModeCountdownShowsTheRunningModeAndFiveWayWins)
{
    const juce::Rectangle<int> timer { 30, hudBase + 8, 190, 18 };
    // Orange needs red above 200 and green needs it below 110, so one pixel cannot count for both
    // modes.
    auto isOrange = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 120 && c.getGreen() < 200 && c.getBlue() < 90; };
    auto isGreen = [] (juce::Colour c) { return c.getGreen() > 200 && c.getRed() < 110; };

    struct Case
    {
        const char* name;
        juce::int64 fiveLeft;
        bool threeActive;
        juce::int64 threeLeft;
        bool orange, green;
    };
    // The modes end differently. Three-way follows its flag, so it still shows 50 ms after its end
    // time while the flag is set; five-way follows the clock and is gone 10 ms after its end. With
    // both running, only the orange of five-way may appear.
    const Case cases[] {
        { "none", 0, false, 0, false, false },
        { "5WAY", 3000, false, 0, true, false },
        { "3WAY", 0, true, 4000, false, true },
        { "both", 3000, true, 4000, true, false },
        { "3WAY at its end", 0, true, -50, false, true },
        { "5WAY over", -10, false, 0, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = playState();
        // A fiveLeft of 0 stores a plain 0, a mode that was never started, instead of an end time
        // equal to now.
        s.fiveWayUntilMs = c.fiveLeft == 0 ? 0u : (juce::uint32) (nowMs + c.fiveLeft);
        s.threeWayActive = c.threeActive;
        s.threeWayUntilMs = (juce::uint32) (nowMs + c.threeLeft);
        const auto image = renderImage (s);
        EXPECT_EQ (countPixels (image, timer, isOrange) > 20, c.orange);
        EXPECT_EQ (countPixels (image, timer, isGreen) > 20, c.green);
    }

    // The seconds shown change in tenths.
    auto countdown = [&] (juce::int64 left)
    {
        auto s = playState();
        s.fiveWayUntilMs = (juce::uint32) (nowMs + left);
        return renderImage (s);
    };
    const auto at2500 = countdown (2500);
    // 2460 ms still reads as 2.5, so the time is rounded and not cut off, which would give 2.4. At
    // 2400 ms the digit has to change.
    EXPECT_EQ (countDifferent (at2500, countdown (2460), timer), 0);
    EXPECT_GT (countDifferent (at2500, countdown (2400), timer), 5);
}

TEST (GamePainterPlay, GuardAndHealTextsFadeOutByTheirEndTimes)
{
    const juce::Rectangle<int> area { 30, hudBase - 50, 170, 68 };
    // Both tests compare channels with each other as well as with a floor, so a fading text drops
    // out pixel by pixel as it nears the face's colour. That is what makes the smaller counts
    // below a measure of the fade.
    auto isGuard = [] (juce::Colour c) { return c.getBlue() > 120 && c.getGreen() > 120 && c.getRed() < c.getBlue() - 60; };
    auto isHeal = [] (juce::Colour c) { return c.getRed() > 120 && c.getBlue() > 80 && c.getGreen() < c.getRed() - 50; };

    auto pixels = [&] (juce::int64 guardLeft, juce::int64 healLeft)
    {
        auto s = playState();
        s.lives = 0; // pips dark, so the heal tint shows only in the text
        s.guardTextUntilMs = (juce::uint32) (nowMs + guardLeft);
        s.healTextUntilMs = (juce::uint32) (nowMs + healLeft);
        const auto image = renderImage (s);
        // The first count is guard pixels, the second heal pixels, both from the same picture.
        return std::make_pair (countPixels (image, area, isGuard), countPixels (image, area, isHeal));
    };

    // Zero time left means the text has just ended, so the last picture serves as the empty
    // reference.
    const auto freshGuard = pixels (700, 0), fadedGuard = pixels (200, 0), noGuard = pixels (0, 0);
    EXPECT_GT (freshGuard.first, 30);
    EXPECT_LT (fadedGuard.first, freshGuard.first);
    EXPECT_EQ (noGuard.first, 0);
    EXPECT_EQ (freshGuard.second, 0);

    const auto freshHeal = pixels (0, 700), fadedHeal = pixels (0, 200), both = pixels (700, 700);
    EXPECT_GT (freshHeal.second, 30);
    EXPECT_LT (fadedHeal.second, freshHeal.second);
    EXPECT_EQ (freshHeal.first, 0);
    // With both texts running, each must remain visible: neither replaces nor covers the other.
    EXPECT_GT (both.first, 30);
    EXPECT_GT (both.second, 30);
}

TEST (GamePainterPlay, SpriteAndHeightFollowTheStageAndKillCount)
{
    struct Case
    {
        int stage;
        bool boss;
        int kills;
        const char* sprite;
        int height;
    };
    // Heights are in pixels. For stage index 7 the rows at 60 and 70 kills pin the lower end,
    // where the first enemy holds, and those at 79 and 120 the upper end, where the choice no
    // longer changes.
    const Case cases[] {
        { 0, true, 0, "harshBatBoss", 84 },   { 1, true, 0, "mudSlimeBoss", 82 },   { 2, true, 0, "phaseRiftBoss", 92 },
        { 3, true, 0, "clipHead", 96 },       { 4, true, 0, "monoCrusherBoss", 84 }, { 5, true, 0, "latencyLeech", 84 },
        { 6, true, 0, "noiseMite", 84 },      { 7, true, 0, "clipHead", 96 },       { 8, true, 0, "monoCrusherBoss", 188 },
        { 9, true, 180, "badMixCore", 156 },
        { 0, false, 0, "harshBat", 40 },      { 1, false, 0, "mudSlime", 42 },      { 2, false, 0, "phaseGhost", 44 },
        { 3, false, 0, "clipHead", 46 },      { 4, false, 0, "monoCrusher", 40 },   { 5, false, 0, "latencyLeech", 44 },
        { 6, false, 0, "noiseMite", 38 },
        // Stage index 7 walks through the earlier enemies with the kills, then settles.
        { 7, false, 60, "harshBat", 40 },     { 7, false, 70, "harshBat", 40 },     { 7, false, 71, "mudSlime", 42 },
        { 7, false, 72, "phaseGhost", 44 },   { 7, false, 73, "clipHead", 46 },     { 7, false, 74, "latencyLeech", 44 },
        { 7, false, 75, "noiseMite", 38 },    { 7, false, 76, "monoCrusher", 40 },  { 7, false, 77, "latencyLeech", 44 },
        { 7, false, 78, "noiseMite", 38 },    { 7, false, 79, "monoCrusher", 40 },  { 7, false, 120, "monoCrusher", 40 },
        // Stage index 8 alternates from 80 kills, and stays on the last choice from 89.
        { 8, false, 79, "noiseMite", 38 },    { 8, false, 80, "noiseMite", 38 },    { 8, false, 81, "clipHead", 46 },
        { 8, false, 88, "noiseMite", 38 },    { 8, false, 89, "clipHead", 46 },     { 8, false, 96, "clipHead", 46 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stage) + (c.boss ? " boss" : " enemy") + " kills " + juce::String (c.kills));
        auto s = playState();
        loadColourSquares (s);
        // Moves the hero up to row 52, away from the middle row where the sprites are measured.
        s.heroY = 0.1f;
        s.stageIndex = c.stage;
        s.killCount = c.kills;
        s.bossActive = c.boss;
        // For the last boss the kills column carries hit points instead: 180 keeps it at its first
        // size, 156 px. Other bosses get 5, and the next line clears the kill count for every
        // boss.
        s.bossHp = c.boss && c.stage == 9 ? c.kills : 5;
        s.killCount = c.boss ? 0 : c.kills;
        s.bossX = s.enemyX = 0.5f;
        s.bossY = s.enemyY = 0.5f;
        // A second boss, where the stage has one, is drawn around x = 192, clear of the measured
        // column.
        s.twinBossX = 0.2f;
        const auto image = renderImage (s);

        // A column inside the sprite's left part, clear of any overlay drawn on its right.
        const int column = juce::roundToInt (480.0f - 0.4f * (float) c.height);
        const juce::String expected (c.sprite);
        EXPECT_EQ (nearestSprite (image.getPixelAt (column, H / 2)), expected);
        // The pictures are plain squares, so the longest unbroken run of the expected colour down
        // this column is the drawn height. One pixel is allowed for edges that fall between rows.
        EXPECT_NEAR (longestRun (image, column, [&] (juce::Colour p) { return nearestSprite (p) == expected; }), c.height, 1);
    }
}

TEST (GamePainterPlay, LastBossGrowsByHitPointsAndPulsesBeforeEachPhase)
{
    // At this time the red glows are at their faintest, so the green square stays green.
    const double faintGlows = 1000.0 * (1.5 * juce::MathConstants<double>::pi) / 8.0;
    struct Case
    {
        int hp;
        int minHeight, maxHeight;
    };
    // The steady sizes are 156, 184 and 212 px. From 120 down to 114 hit points, and again from 60
    // to 54, the size pulses with the clock, so those rows give a range; 113 and 53 are the first
    // steady values afterwards.
    const Case cases[] { { 180, 156, 156 }, { 121, 156, 156 }, { 120, 190, 200 }, { 114, 190, 200 }, { 113, 184, 184 },
                         { 61, 184, 184 },  { 60, 222, 240 },  { 54, 222, 240 },  { 53, 212, 212 }, { 1, 212, 212 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hp);
        auto s = playState();
        loadColourSquares (s);
        s.heroY = 0.1f;
        s.stageIndex = 9;
        s.bossActive = true;
        s.bossHp = c.hp;
        s.bossX = 0.5f;
        const auto image = renderImage (s, frameAt (W, H, nowMs, faintGlows));
        // Column 410 lies inside even the smallest square, which reaches 78 px from its centre.
        // Green only has to dominate here, since the glows over the picture keep its colour from
        // matching exactly.
        const int run = longestRun (image, 480 - 70, [] (juce::Colour p)
                                    { return p.getGreen() > 128 && p.getGreen() > p.getRed() && p.getGreen() > p.getBlue(); });
        EXPECT_GE (run, c.minHeight - 1);
        EXPECT_LE (run, c.maxHeight + 1);
    }
}

TEST (GamePainterPlay, LastBossGlowsRedFrom120HitPointsWithAnOuterRingFrom60)
{
    // A sine is at its lowest at 1.5 pi; at 8 radians a second that is reached after about 589 ms.
    // Glows that show at this moment show at any other.
    const double faintGlows = 1000.0 * (1.5 * juce::MathConstants<double>::pi) / 8.0;
    auto render = [&] (int hp)
    {
        auto s = playState();
        loadColourSquares (s);
        s.stageIndex = 9;
        s.bossActive = true;
        s.bossHp = hp;
        s.bossX = 0.5f;
        return renderImage (s, frameAt (W, H, nowMs, faintGlows));
    };
    // Just right of the sprite: only glows reach here. 156/184/212 px wide squares.
    auto reddening = [] (const juce::Image& image, int x) { return image.getPixelAt (x, H / 2).getRed() - faceColour.getRed(); };

    // The square of 156 px ends 78 px from the centre, so at 100 px a glow would show, and above
    // 120 hit points there must be none at all.
    EXPECT_EQ (reddening (render (121), 480 + 100), 0);
    EXPECT_GT (reddening (render (120), 480 + 100), 3);     // 1.24-wide glow reaches 114 px out
    // The same picture further out: at 150 px the glow has ended and the outer ring has not yet
    // appeared.
    EXPECT_EQ (reddening (render (120), 480 + 150), 0);
    EXPECT_GT (reddening (render (60), 480 + 200), 3);      // 2.16-wide ring reaches 229 px out
}

TEST (GamePainterPlay, MissingSpritesFallBackToShapesAndToTheFirstStagesPictures)
{
    auto s = playState();
    s.heroY = 0.5f;
    s.bossActive = true;
    s.stageIndex = 7;
    s.bossX = 0.8f;
    s.twinBossX = 0.5f;
    auto image = renderImage (s);

    // Hero: cyan triangle from x 96 to 124.
    EXPECT_TRUE (near (image.getPixelAt (104, H / 2), over (juce::Colours::cyan.withAlpha ((juce::uint8) 0xf2)), 3));
    // Boss: dark red disc of 60 px with an orange core; twin: 56 px.
    EXPECT_TRUE (near (image.getPixelAt (768 + 20, H / 2), over (juce::Colours::darkred.withAlpha ((juce::uint8) 0xf5)), 3));
    // Built in drawing order, the translucent orange over the already blended dark red, because
    // the disc shows through the core.
    const auto core = over (juce::Colours::darkred.withAlpha ((juce::uint8) 0xf5))
                          .overlaidWith (juce::Colours::orange.withAlpha ((juce::uint8) 0xf2));
    EXPECT_TRUE (near (image.getPixelAt (768, H / 2), core, 3));
    EXPECT_TRUE (near (image.getPixelAt (480, H / 2), core, 3));
    EXPECT_TRUE (near (image.getPixelAt (480 + 20, H / 2), over (juce::Colours::darkred.withAlpha ((juce::uint8) 0xf5)), 3));
    // The discs have radii of 30 and 28 px, so 34 and 31 px from their centres the bare face must
    // show. This bounds the size that the samples at 20 px leave open.
    EXPECT_TRUE (isFace (image.getPixelAt (768 + 34, H / 2)));
    EXPECT_TRUE (isFace (image.getPixelAt (480 + 31, H / 2)));

    // Enemy: red disc of 28 px.
    s.bossActive = false;
    s.enemyX = 0.5f;
    image = renderImage (s);
    // The enemy's radius is 14 px: 8 px from the centre is inside the disc, 17 px is outside.
    EXPECT_TRUE (near (image.getPixelAt (480 + 8, H / 2), over (juce::Colours::red.withAlpha ((juce::uint8) 0xeb)), 3));
    EXPECT_TRUE (isFace (image.getPixelAt (480 + 17, H / 2)));

}

TEST (GamePainterPlay, MissingPicturesAreReplacedByTheFirstStages)
{
    struct Case
    {
        int stage;
        bool boss;
        int hp;
        const char* sprite;
        int height;
    };
    const Case cases[] { { 5, true, 5, "harshBatBoss", 84 },   { 8, true, 5, "harshBatBoss", 84 },
                         { 9, true, 100, "harshBatBoss", 184 }, { 3, false, 1, "harshBat", 40 },
                         { 7, false, 1, "harshBat", 40 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage);
        auto s = playState();
        loadColourSquares (s);
        // The two pictures must be taken before the state is replaced on the next line. Afterwards
        // only these two are put back, so every other sprite is missing.
        const auto bat = s.harshBatSprite, batBoss = s.harshBatBossSprite;
        s = playState();
        s.harshBatSprite = bat;
        s.harshBatBossSprite = batBoss;
        s.heroY = 0.1f;
        s.stageIndex = c.stage;
        s.bossActive = c.boss;
        s.bossHp = c.hp;
        // At stage index 7 this count selects noiseMite, whose picture is missing here, so the bat
        // can appear only as its replacement.
        s.killCount = 75;
        s.bossX = s.enemyX = 0.5f;
        s.twinBossX = 0.2f;
        const auto image = renderImage (s, frameAt (W, H, nowMs, 1000.0 * (1.5 * juce::MathConstants<double>::pi) / 8.0));
        const int column = juce::roundToInt (480.0f - 0.4f * (float) c.height);
        const juce::String expected (c.sprite);
        EXPECT_NEAR (longestRun (image, column, [&] (juce::Colour p) { return nearestSprite (p) == expected; }), c.height, 1);
    }
}
