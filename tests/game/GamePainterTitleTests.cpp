// The title, the story pages and the banners drawn over every screen.

#include "GamePainterTestSupport.h"

#include "editor/game/GameProperties.h"

using namespace GamePainterTest;

namespace
{
// The default size of frameAt. The pixel positions written out in these tests hold for this size
// only.
constexpr int W = 960, H = 523;

// Finds white or grey text, dimmed edges included. The face (32, 32, 32) fails on its lowest
// channel, and coloured outlines fail on the spread between channels.
bool isNeutralBright (juce::Colour c)
{
    const int hi = juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
    const int lo = juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
    return lo > 50 && hi - lo < 24;
}

// Adds up how much the pixels differ, where countDifferent counts how many do, so a fading text
// gives a falling number even while it covers the same pixels. The area is not clipped and must
// lie inside both images.
juce::int64 sumOfDifferences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    juce::int64 sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                 + std::abs (p.getBlue() - q.getBlue());
        }
    return sum;
}
} // namespace

TEST (GamePainterTitle, NothingIsDrawnOutsideTheGameWhateverTheOtherMembersHold)
{
    // Each member set below would ask for some drawing of its own, so the test shows that
    // secretModeActive overrules them all.
    auto s = playState();
    s.secretModeActive = false;
    s.gameOver = true;
    s.endingActive = true;
    s.bossActive = true;
    s.stageIndex = 9;
    auto frame = frameAt();
    frame.title.loopBannerLoop = 3;
    frame.title.loopBannerEndMs = nowMs + 1000;

    const auto r = render (s, frame);
    // Tolerance 0 works because the face was filled with this exact colour; a single faint pixel
    // would fail the test.
    EXPECT_EQ (countPixels (r.image, r.image.getBounds(), [] (juce::Colour c) { return ! isFace (c, 0); }), 0);
    EXPECT_FALSE (r.result.loopBannerExpired);
}

TEST (GamePainterTitle, ModeSelectOffersScoreAttackWithItsRecordsOnlyOnceUnlocked)
{
    for (const bool unlocked : { false, true })
    {
        SCOPED_TRACE (unlocked ? "unlocked" : "locked");
        auto s = titleState();
        s.scoreAttackUnlocked = unlocked;
        const auto image = renderImage (s);

        // START box at (320, 234, 320, 56): dark inside, lime outline.
        const auto startInside = image.getPixelAt (330, 262);
        // The face has green 32, so a value under 24 shows that the box was darkened and not
        // merely outlined.
        EXPECT_LT (startInside.getGreen(), 24);
        const auto startEdge = image.getPixelAt (320, 262);
        EXPECT_GT (startEdge.getGreen(), 150);
        EXPECT_LT (startEdge.getRed(), 100);

        // SCORE ATTACK box at (320, 296, 320, 56), orange outline.
        const auto attackInside = image.getPixelAt (330, 324);
        const auto attackEdge = image.getPixelAt (320, 324);
        // Records panel at (300, 160, 360, 65).
        const auto panelInside = image.getPixelAt (305, 192);
        // The unlock hint under the START box, white.
        const int hintPixels = countPixels (image, { 320, 329, 320, 22 }, [] (juce::Colour c) { return isNeutralBright (c); });

        if (unlocked)
        {
            // The same points are probed in both passes: here they must show the box and the
            // panel, in the other branch the bare face.
            EXPECT_LT (attackInside.getRed(), 24);
            EXPECT_GT (attackEdge.getRed(), 200);
            EXPECT_GT (attackEdge.getGreen(), 100);
            EXPECT_LT (attackEdge.getBlue(), 70);
            EXPECT_LT (panelInside.getRed(), 26);
            // The hint strip, y 329 to 350, lies within the rows of the SCORE ATTACK box, 296 to
            // 351. Zero therefore also needs the box to have no neutral bright pixel there.
            EXPECT_EQ (hintPixels, 0);
        }
        else
        {
            EXPECT_TRUE (isFace (attackInside));
            EXPECT_TRUE (isFace (attackEdge));
            EXPECT_TRUE (isFace (panelInside));
            EXPECT_GT (hintPixels, 40);
        }

        // "Click a mode to begin" at round(0.74 h) in both cases.
        EXPECT_GT (countPixels (image, { 320, 387, 320, 22 }, [] (juce::Colour c) { return isNeutralBright (c); }), 40);
    }
}

TEST (GamePainterTitle, EachRecordIsDrawnInItsOwnPlaceOfThePanel)
{
    // Panel (300, 160, 360, 65): left column from x 318, right column from x 488, 154 wide;
    // first row from y 170, 20 high, second row 18 high.
    const juce::Rectangle<int> leftTop { 318, 170, 154, 20 }, leftBottom { 318, 190, 154, 18 },
        rightTop { 488, 170, 154, 20 }, rightBottom { 488, 190, 154, 18 };

    // One record changed on its own, and the only one of the four areas that may look different
    // afterwards.
    struct Case
    {
        const char* name;
        std::function<void (GameState&)> change;
        juce::Rectangle<int> changedArea;
    };
    const Case cases[] {
        { "best score", [] (GameState& s) { s.bestScore = 98765; }, leftTop },
        { "best loop", [] (GameState& s) { s.bestLoop = 7; }, leftBottom },
        { "best stage", [] (GameState& s) { s.bestStage = 9; }, leftBottom },
        { "best time", [] (GameState& s) { s.bestTimeSec = 3599; }, rightTop },
    };

    // All records start with values unlike those in the cases, so every change alters the text
    // that is drawn.
    auto base = titleState();
    base.scoreAttackUnlocked = true;
    base.bestScore = 1234;
    base.bestLoop = 2;
    base.bestStage = 4;
    base.bestTimeSec = 75;
    const auto before = renderImage (base);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts again from the base, so changes don't add up and the before picture
        // stays valid for all of them.
        auto s = base;
        c.change (s);
        const auto after = renderImage (s);
        // Checking the three other areas too catches a record drawn in the wrong place or running
        // into its neighbour. Loop and stage share the lower left area.
        for (const auto& area : { leftTop, leftBottom, rightTop, rightBottom })
            if (area == c.changedArea)
                EXPECT_GT (countDifferent (before, after, area), 10);
            else
                EXPECT_EQ (countDifferent (before, after, area), 0);
    }
}

TEST (GamePainterTitle, StoryPagesTakeTheirPageColourAndTheLastAsksToBeginTheMission)
{
    struct Case
    {
        int page;
        int dominantChannel; // 0 red, 1 green, 2 blue
        bool missionPrompt;
    };
    // Page 5 lies past the last page and must look like page 2, with the blue rim and the mission
    // prompt.
    const Case cases[] { { 0, 1, false }, { 1, 0, false }, { 2, 2, true }, { 5, 2, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        auto s = titleState();
        auto frame = frameAt();
        frame.title.introActive = true;
        frame.title.introPage = c.page;
        const auto image = renderImage (s, frame);

        // The card's tinted rim at x 38, between its outline and the inner black.
        const auto rim = image.getPixelAt (38, 260);
        const int channels[] { rim.getRed(), rim.getGreen(), rim.getBlue() };
        for (int i = 0; i < 3; ++i)
        {
            // The page's channel must lead both others by more than 5 levels, which a neutral grey
            // rim can't do.
            if (i != c.dominantChannel)
            {
                EXPECT_GT (channels[c.dominantChannel], channels[i] + 5) << "channel " << i << ": " << rim.toDisplayString (false);
            }
        }

        // Prompt from round(0.82 h) = 429: blue mission prompt on page 3, white otherwise.
        const juce::Rectangle<int> prompt { 40, 429, 880, 24 };
        // Blue has to exceed red by more than 40, while isNeutralBright allows a spread below 24,
        // so no pixel is counted in both.
        const int bluePixels = countPixels (image, prompt, [] (juce::Colour p) { return p.getBlue() > p.getRed() + 40 && p.getBlue() > 90; });
        const int whitePixels = countPixels (image, prompt, isNeutralBright);
        // Comparing the two booleans checks both directions: enough pixels of the right prompt,
        // and at most 30 of the other colour.
        EXPECT_EQ (bluePixels > 30, c.missionPrompt);
        EXPECT_EQ (whitePixels > 30, ! c.missionPrompt);
    }

    // The mission prompt is the longer text: its pixels reach further out.
    auto extent = [] (int page)
    {
        // Returns the first column from the left that holds a bright pixel in the prompt's rows,
        // or W when there is none. The break leaves the inner loop only; the outer one stops
        // because left is no longer W.
        auto frame = frameAt();
        frame.title.introActive = true;
        frame.title.introPage = page;
        const auto image = renderImage (titleState(), frame);
        int left = W;
        for (int x = 40; x < W - 40 && left == W; ++x)
            for (int y = 429; y < 453; ++y)
                if (image.getPixelAt (x, y).getBrightness() > 0.3f)
                {
                    left = x;
                    break;
                }
        return left;
    };
    EXPECT_LT (extent (2), extent (0) - 15);
}

TEST (GamePainterTitle, StageIntroBannerFadesOutOverItsTimeAndOnlyForItsOwnStage)
{
    auto base = playState();
    base.stageIndex = 2;
    base.stageIntroIndex = 2;
    // With a start of 0 the banner's time is long past at nowMs, so this picture is the reference
    // without a banner.
    base.stageIntroStartMs = 0;
    const auto none = renderImage (base);
    // Label and name from y 177 - 10 over 125 px.
    const juce::Rectangle<int> area { 40, 167, 880, 135 };

    auto banner = [&] (int introIndex, juce::uint32 start)
    {
        auto s = base;
        s.stageIntroIndex = introIndex;
        s.stageIntroStartMs = start;
        return sumOfDifferences (none, renderImage (s), area);
    };

    // Ages of 0, 600 and 1200 ms all lie within the banner's time. The sums must fall strictly, so
    // a banner that keeps full strength until it vanishes would fail.
    const auto fresh = banner (2, nowMs), middle = banner (2, nowMs - 600), late = banner (2, nowMs - 1200);
    EXPECT_GT (fresh, middle);
    EXPECT_GT (middle, late);
    EXPECT_GT (late, 0);

    EXPECT_EQ (banner (2, nowMs - 1800), 0);        // over
    // A plain unsigned subtraction of this start from the clock would wrap to 4294966796 instead
    // of going negative.
    EXPECT_EQ (banner (2, nowMs + 500), 0);         // starts in the future
    EXPECT_EQ (banner (1, nowMs), 0);               // another stage's banner
}

TEST (GamePainterTitle, StageNameWatermarkShowsOnlyDuringPlay)
{
    const juce::Rectangle<int> watermark { 36, 83, 888, 68 };
    struct Case
    {
        const char* name;
        std::function<void (GameState&)> set;
        bool shown;
    };
    const Case cases[] {
        { "play", [] (GameState&) {}, true },
        { "title", [] (GameState& s) { s.titleScreenActive = true; }, false },
        { "game over", [] (GameState& s) { s.gameOver = true; }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Two stages are compared because only their names should differ in this area. Applying
        // the same change to both cancels whatever else that screen draws there.
        auto first = playState(), fourth = playState();
        fourth.stageIndex = 3;
        c.set (first);
        c.set (fourth);
        EXPECT_EQ (countDifferent (renderImage (first), renderImage (fourth), watermark) > 20, c.shown);
    }
}

TEST (GamePainterTitle, LoopBannerShowsFromLoopTwoAndAsksForItsRemovalOnceOver)
{
    struct Case
    {
        int loop;
        juce::int64 endFromNow; // 0 = no banner
        bool drawn;
        bool expired;
    };
    // Drawing needs loop 2 or higher, expiry depends on the end time alone: loop 1 with an end 500
    // ms ago is never drawn but still reported. The last row puts the end as far ahead as a signed
    // 32-bit difference can hold, and it must not count as past.
    const Case cases[] {
        { 3, 1300, true, false },  { 2, 1000, true, false },  { 3, 2600, false, false }, // fades in after its start
        { 1, 1300, false, false }, { 3, 0, false, false },    { 3, -1, false, true },
        { 1, -500, false, true },  { 3, 0x7fffffff, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.loop) + " " + juce::String (c.endFromNow));
        auto frame = frameAt();
        frame.title.loopBannerLoop = c.loop;
        // An offset of 0 is stored as an end time of 0, not as now. The sum is done in 64 bits, so
        // -1 gives 999999 and the largest offset gives 2148483647, which still fits uint32.
        frame.title.loopBannerEndMs = c.endFromNow == 0 ? 0u : (juce::uint32) ((juce::int64) nowMs + c.endFromNow);
        const auto r = render (titleState(), frame);

        // Box (52, 162, 856, 131): darkened inside, left of the mode select.
        EXPECT_EQ (r.image.getPixelAt (60, 227).getRed() < 28, c.drawn);
        // The painter only reports the expiry in its result; removing the banner is left to the
        // caller, as the next test shows for paintOver.
        EXPECT_EQ (r.result.loopBannerExpired, c.expired);

        // The same during play and during the story ending.
        auto play = playState(), ending = playState();
        ending.endingActive = true;
        EXPECT_EQ (render (play, frame).result.loopBannerExpired, c.expired);
        EXPECT_EQ (render (ending, frame).result.loopBannerExpired, c.expired);
    }
}

TEST (GamePainterTitle, PaintingOverTheEditorRemovesTheEndedLoopBannerOnly)
{
    juce::Component editor;
    editor.setSize (W, H);
    // Only a target to paint on. The test looks at the editor's properties, not at these pixels.
    juce::Image image (juce::Image::ARGB, W, H, true);
    juce::Graphics g (image);
    GamePainter painter;
    auto s = titleState();

    // paintOver takes no frame, so the test uses the real millisecond counter. An end 60 s ahead
    // can't pass while the test runs, and one 10 ms back is already over.
    const auto now = juce::Time::getMillisecondCounter();
    setLoopBanner (editor.getProperties(), 3, now + 60000);
    painter.paintOver (g, s, editor, 1.0f);
    EXPECT_EQ (getLoopBanner (editor.getProperties()).loop, 3);

    setLoopBanner (editor.getProperties(), 3, now - 10);
    // The banner has ended, but with the game off its properties must stay as they are.
    s.secretModeActive = false;
    painter.paintOver (g, s, editor, 1.0f);
    EXPECT_EQ (getLoopBanner (editor.getProperties()).loop, 3) << "no game, no frame";

    s.secretModeActive = true;
    painter.paintOver (g, s, editor, 1.0f);
    // The same ended banner as before, now with the game on: both keys have to go, not just the
    // loop.
    EXPECT_FALSE (editor.getProperties().contains (GameKeys::loopIntroLoop));
    EXPECT_FALSE (editor.getProperties().contains (GameKeys::loopIntroEndMs));
}
