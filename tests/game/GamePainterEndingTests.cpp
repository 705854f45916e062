// The story ending's timeline and the Score Attack result screen.

#include "GamePainterTestSupport.h"

using namespace GamePainterTest;

namespace
{
constexpr int W = 960, H = 523;

// A story ending that began eMs before now.
GameState endingAt (juce::int64 eMs)
{
    auto s = playState();
    s.endingActive = true;
    s.stageIndex = 9;
    s.bossActive = true;
    // The painter's view of the ending starts 1100 ms before stageClearUntilMs, so the field is
    // set back by eMs from that offset: eMs = 1000 stores nowMs + 100, eMs = 18000 stores nowMs -
    // 16900. The sum is done in 64 bits and narrowed last, so a large eMs cannot wrap halfway.
    s.stageClearUntilMs = (juce::uint32) ((juce::int64) nowMs - eMs + 1100);
    s.bossBurstX = 0.5f;
    s.bossBurstY = 0.5f;
    return s;
}

// Averages the three channels of each pixel on a scale of 0 to 255. The area must not be empty,
// because the sum is divided by its width and height.
double meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            sum += (c.getRed() + c.getGreen() + c.getBlue()) / 3.0;
        }
    return sum / (double) area.getWidth() / (double) area.getHeight();
}

// Orange stops at green 174 and yellow starts at 181, so no pixel counts as both.
bool isOrange (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 110 && c.getGreen() < 175 && c.getBlue() < 70; }
bool isYellow (juce::Colour c) { return c.getRed() > 180 && c.getGreen() > 180 && c.getBlue() < 130; }
// Accepts greys and white only: the darkest channel must reach the minimum, and the channels may
// lie at most 19 apart, which rules out gold text however bright it is.
bool isNeutral (juce::Colour c, int minimum)
{
    const int hi = juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
    const int lo = juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
    return lo >= minimum && hi - lo < 20;
}
} // namespace

TEST (GamePainterEnding, TimelineBreaksUpFlashesRestoresThenCrawlsAndUnlocks)
{
    // The restored and scoreAttack areas overlap between rows 360 and 386, so position alone
    // cannot tell their texts apart. The checks below separate them by colour, whitish for the
    // first and orange for the second.
    const juce::Rectangle<int> corner { 0, 0, 100, 60 }, restored { 300, 360, 360, 26 }, middle { 40, 60, 880, 250 },
        scoreAttack { 300, 352, 360, 34 };

    struct Case
    {
        juce::int64 eMs;
        bool brightCentre, flash, signalRestored, crawl, unlocked;
    };
    // One moment from each phase. At 2000 ms the flash is still at about half strength (0.82 * 500
    // / 820 = 0.5), which lifts a dark corner to roughly 127, well over the limit of 90 used
    // below.
    const Case cases[] {
        { 1000, true, false, false, false, false },
        { 2000, false, true, false, false, false },
        { 4000, false, false, true, false, false },
        { 18000, false, false, false, true, false },
        { 30000, false, false, false, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.eMs);
        const auto image = renderImage (endingAt (c.eMs));
        // The centre is whitish in the break-up's light and in the flash alike, so this check
        // expects either. The corner's brightness on the next line tells the two apart.
        EXPECT_EQ (isWhitish (image.getPixelAt (480, 261), 150), c.brightCentre || c.flash);
        EXPECT_EQ (meanBrightness (image, corner) > 90.0, c.flash);
        if (! c.flash)
        {
            EXPECT_LT (meanBrightness (image, corner), 25.0); // the face is gone behind black
        }
        EXPECT_EQ (countPixels (image, restored, [] (juce::Colour p) { return isWhitish (p, 200); }) > 100, c.signalRestored);
        EXPECT_EQ (countPixels (image, middle, isGold) > 300, c.crawl);
        EXPECT_EQ (countPixels (image, scoreAttack, isOrange) > 100, c.unlocked);
    }
}

TEST (GamePainterEnding, UnlockLinesAndReturnPromptFollowTheCrawlOutOfAWindow600High)
{
    constexpr int h = 600;
    const auto frame = frameAt (W, h);
    // A reference frame from before the unlock lines. The sky does not change while the clock
    // stands still, so a difference inside their area later on has to come from text.
    const auto beforeUnlock = renderImage (endingAt (25000), frame);
    const juce::Rectangle<int> unlockLines { 40, 300, 880, 180 }, prompt { 400, 505, 160, 20 };

    struct Case
    {
        juce::int64 eMs;
        bool unlock, prompt;
    };
    // The times bracket two starts: the unlock lines appear between 25800 and 26100 ms, the prompt
    // between 29100 and 29300 ms. The two middle cases also pin the order, with the unlock lines
    // up and the prompt still absent.
    const Case cases[] { { 25800, false, false }, { 26100, true, false }, { 29100, true, false }, { 29300, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.eMs);
        const auto image = renderImage (endingAt (c.eMs), frame);
        EXPECT_EQ (countDifferent (beforeUnlock, image, unlockLines) > 20, c.unlock);
        EXPECT_EQ (countPixels (image, prompt, [] (juce::Colour p) { return isNeutral (p, 70); }) > 20, c.prompt);
    }
}

TEST (GamePainterEnding, CrawlStaysInsideItsFrameAndEndsOnTheMakersWhiteLine)
{
    // Lines 0 to 22 spread from the top edge past the bottom one.
    const auto filled = renderImage (endingAt (13650));
    auto gold = [] (juce::Colour c) { return isGold (c); };
    // This lower bound gives the four zero counts below their meaning: without it, a crawl that
    // drew nothing would pass them too.
    EXPECT_GT (countPixels (filled, { 36, 36, W - 72, H - 72 }, gold), 2000);
    EXPECT_EQ (countPixels (filled, { 0, 0, W, 36 }, gold), 0);
    EXPECT_EQ (countPixels (filled, { 0, H - 36, W, 36 }, gold), 0);
    EXPECT_EQ (countPixels (filled, { 0, 0, 36, H }, gold), 0);
    EXPECT_EQ (countPixels (filled, { W - 36, 0, 36, H }, gold), 0);

    // Last line at the window's middle, the credit line 34 px above it, line 19 above that.
    const auto closing = renderImage (endingAt (21929));
    const juce::Rectangle<int> maker { 40, 247, 880, 30 }, credit { 40, 216, 880, 24 }, line19 { 40, 148, 880, 24 };
    EXPECT_GT (countPixels (closing, maker, [] (juce::Colour p) { return isNeutral (p, 150); }), 80);
    EXPECT_EQ (countPixels (closing, maker, gold), 0);
    EXPECT_GT (countPixels (closing, credit, gold), 40);
    EXPECT_EQ (countPixels (closing, credit, [] (juce::Colour p) { return isNeutral (p, 150); }), 0);

    // Takes the peak instead of a mean, because a mean would depend on how many pixels the letters
    // cover. The strongest pixel comes closest to the text's full colour.
    auto brightestRed = [&] (juce::Rectangle<int> area)
    {
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmax (best, (int) closing.getPixelAt (x, y).getRed());
        return best;
    };
    EXPECT_LT (brightestRed (credit), brightestRed (line19)) << "the credit line is the dimmer one";
}

TEST (GamePainterEnding, BreakUpWorksWithoutThePictureAndKeepsItsCentreInside)
{
    // With the picture, the boss shows through the light; without it, the light alone.
    auto withPicture = endingAt (1000);
    loadColourSquares (withPicture);
    const auto a = renderImage (withPicture), b = renderImage (endingAt (1000));
    // The sample lies 50 px left of the centre and 20 px below it, where the boss's square can be
    // recognised by its colour. The same spot without pictures must not look like that square, or
    // the first check would prove nothing.
    EXPECT_EQ (nearestSprite (a.getPixelAt (480 - 50, 261 + 20)), "badMixCore");
    EXPECT_NE (nearestSprite (b.getPixelAt (480 - 50, 261 + 20)), "badMixCore");
    EXPECT_TRUE (isWhitish (b.getPixelAt (480, 261), 150));

    struct Case
    {
        float x, y;
        int cx, cy;
    };
    // The first two positions are held back from the edges: 0.99 * 960 = 950 becomes 883 and 0.01
    // * 523 = 5 becomes 94, while 0 becomes 96 and row 523 becomes 429. The third is already
    // inside and stays at 0.3 * 960 = 288 and 0.4 * 523 = 209.
    const Case cases[] { { 0.99f, 0.01f, 883, 94 }, { 0.0f, 1.0f, 96, 429 }, { 0.3f, 0.4f, 288, 209 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        auto s = endingAt (1000);
        s.bossBurstX = c.x;
        s.bossBurstY = c.y;
        const auto image = renderImage (s);
        EXPECT_TRUE (isWhitish (image.getPixelAt (c.cx, c.cy), 150));
        // A second sample up and to the left, (793, 4) in the first case, must stay dark. That
        // shows a spot of light at this centre and not a wash over the whole window.
        EXPECT_FALSE (isWhitish (image.getPixelAt (juce::jmax (0, c.cx - 90), juce::jmax (0, c.cy - 90)), 150));
    }
}

TEST (GamePainterEnding, FlashLiesOverTheSkyAsAWhiteWash)
{
    // The corners hold only sky and stars at every moment of the ending (the crawl keeps 36 px
    // clear), and the sky is the same at every moment of the same clock: during the flash each
    // corner pixel is the sky's pixel with white laid over it at the flash's strength.
    const auto sky = renderImage (endingAt (7000));
    const juce::Rectangle<int> corners[] { { 0, 0, 36, 36 }, { W - 36, H - 36, 36, 36 } };

    struct Case
    {
        juce::int64 eMs;
        float flash; // 0.82 at the flash's height
    };
    // The strengths describe a peak of 0.82 at 1680 ms and a straight fade to nothing at 2500 ms:
    // 1700 ms is 20 ms into the 820 ms fade (0.80), and 2300 ms is 200 ms before its end (0.20).
    // The case at 1590 ms is halfway up, the one at 1400 ms before the flash.
    const Case cases[] { { 1400, 0.0f }, { 1590, 0.41f }, { 1700, 0.82f * (1.0f - 20.0f / 820.0f) }, { 2300, 0.82f * 200.0f / 820.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.eMs);
        const auto frame = renderImage (endingAt (c.eMs));
        for (const auto& corner : corners)
            for (int y = corner.getY(); y < corner.getBottom(); ++y)
                for (int x = corner.getX(); x < corner.getRight(); ++x)
                {
                    const auto expected = sky.getPixelAt (x, y).interpolatedWith (juce::Colours::white, c.flash);
                    // The tolerance of 3 absorbs rounding in the blend. The assertion ends the
                    // test at the first bad pixel, where an expectation would report thousands of
                    // them.
                    ASSERT_TRUE (near (frame.getPixelAt (x, y), expected, 3))
                        << x << ", " << y << ": " << frame.getPixelAt (x, y).toDisplayString (false) << " against "
                        << expected.toDisplayString (false);
                }
    }
}

TEST (GamePainterEnding, NeitherGameOverNorStageClearNorTheResultShowDuringTheEnding)
{
    for (const juce::int64 e : { 300, 1000, 4000, 20000 })
    {
        SCOPED_TRACE (e);
        const auto plain = renderImage (endingAt (e));
        auto overlaid = endingAt (e);
        overlaid.gameOver = true;
        // The first two moments try the ordinary game over, the later two the Score Attack result,
        // so both screens are shown to give way to the ending.
        overlaid.scoreAttackMode = e > 1000;
        overlaid.defeatedBossKind = 9;
        overlaid.bossBurstUntilMs = nowMs + 500;
        EXPECT_EQ (countDifferent (plain, renderImage (overlaid), plain.getBounds(), 0), 0);
    }
}

namespace
{
// Game over together with Score Attack mode selects the result screen. The best score is filled in
// for both outcomes, so newRecord alone decides between badge and best score.
GameState resultState (bool newRecord)
{
    auto s = playState();
    s.gameOver = true;
    s.lives = 0;
    s.scoreAttackMode = true;
    s.scoreAttackLoop = 3;
    s.stageIndex = 5;
    s.bonusPoints = 1200;
    s.killCount = 34;
    s.bestScore = 5000;
    s.newRecord = newRecord;
    s.resultTimeSec = 754;
    return s;
}

juce::Image resultAt (bool newRecord, float scale, int stage = 5)
{
    auto frame = frameAt();
    frame.uiScale = scale;
    auto s = resultState (newRecord);
    s.stageIndex = stage;
    return renderImage (s, frame);
}

// The column is centred: 68 px on each side and 824 between them make up the 960 px window.
constexpr int Y0 = 115, cw = 824; // int(0.22 h), w - 136
} // namespace

TEST (GamePainterEnding, ResultShowsEitherTheRecordBadgeOrTheBestScoreScaledByTheLayout)
{
    for (const float scale : { 1.0f, 1.5f })
        for (const bool record : { false, true })
        {
            SCOPED_TRACE (juce::String (scale) + (record ? " record" : " no record"));
            const auto image = resultAt (record, scale);

            const int bw = juce::roundToInt (430.0f * scale), bh = juce::roundToInt (74.0f * scale);
            // The badge is centred in the column and on a row 66 px high, which it may overhang.
            // At scale 1 it is 430 by 74 at (265, 216), at scale 1.5 it is 645 by 111 at (157,
            // 203).
            const juce::Rectangle<int> badge { 68 + (cw - bw) / 2, Y0 + 96 + juce::roundToInt (9.0f * scale) + (66 - bh) / 2, bw, bh };
            const int sw = juce::roundToInt (250.0f * scale), sh = juce::roundToInt (32.0f * scale);
            // Only the last 130 px of the best score's box are examined, at both scales. At scale
            // 1 the box is 250 px wide and the sample starts at x = 607, y = 234.
            const juce::Rectangle<int> best { 68 + (cw - sw) / 2 + juce::roundToInt (132.0f * scale) + sw - 130,
                                              Y0 + 96 + juce::roundToInt (6.0f * scale) + (66 - sh) / 2, 130, sh };

            EXPECT_EQ (countPixels (image, badge, isYellow) > 200, record);
            EXPECT_EQ (countPixels (image, best, [] (juce::Colour p) { return isNeutral (p, 90); }) > 30, ! record);
        }

    // The badge grows with the layout; the other texts keep their size.
    auto badgeHeight = [] (float scale)
    {
        const auto image = resultAt (true, scale);
        int top = -1, bottom = -1;
        // Below the title, above the TIME line.
        for (int y = Y0 + 80; y < Y0 + 198; ++y)
            if (countPixels (image, { 68, y, cw, 1 }, isYellow) > 0)
            {
                // The first yellow row fixes the top and each later one moves the bottom, so gaps
                // between the letters and the frame do not shorten the result.
                top = top < 0 ? y : top;
                bottom = y;
            }
        return bottom - top;
    };
    EXPECT_NEAR ((double) badgeHeight (1.5f) / (double) badgeHeight (1.0f), 1.5, 0.12);

    const auto small = resultAt (false, 1.0f), large = resultAt (false, 1.5f);
    // The band ends at Y0 + 96, where the badge's row begins, so nothing that scales is compared
    // here.
    EXPECT_EQ (countDifferent (small, large, { 68, Y0 + 18, cw, 44 + 34 }), 0); // title and FINAL SCORE
    EXPECT_EQ (countDifferent (small, large, { 68, Y0 + 198, cw, 60 }), 0);     // TIME and DEFEATED BY
}

TEST (GamePainterEnding, ResultNamesTheStageAndEnemyThatEndedTheRun)
{
    const juce::Rectangle<int> loopLine { 68, Y0 + 168, cw, 30 }, defeatedBy { 68, Y0 + 228, cw, 30 };
    // Stage indices count from zero, so 4 is the fifth stage. Index 14 lies past the last one, 9,
    // and must still give a name.
    const auto fifth = resultAt (false, 1.0f, 4), sixth = resultAt (false, 1.0f, 5), last = resultAt (false, 1.0f, 9),
               beyond = resultAt (false, 1.0f, 14);
    EXPECT_GT (countDifferent (fifth, sixth, loopLine), 5);
    EXPECT_GT (countDifferent (fifth, sixth, defeatedBy), 20);
    EXPECT_EQ (countDifferent (last, beyond, defeatedBy), 0); // both "BAD MIX CORE"
}
