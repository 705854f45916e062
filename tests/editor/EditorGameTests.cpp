#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "TestOutput.h"
#include "editor/face/FaceWarnings.h"
#include "editor/game/GameProperties.h"

#include <cmath>
#include <cstring>
#include <optional>

// The hidden game inside the window: unlocked from the HOST and ms buttons with the power
// off, with the real sprites, the window's size and property set, and the real settings file.

TEST_F (EditorTest, WithThePowerOnTheModeButtonsNeverReachTheGame)
{
    auto& e = openEditor();
    pressUnlockOrder (e);
    pumpTicks (1);

    EXPECT_FALSE (inside (e).game().isRunning());
    EXPECT_TRUE (inside (e).game().state().secretInputSteps.isEmpty());
    EXPECT_EQ (isOn ("timeMode"), GameModel::unlockStep (GameModel::unlockSequenceLength - 1) == 1);
}

TEST_F (EditorTest, TheGameUnlocksFromTheModeButtonsAndPlaysInTheWindow)
{
    auto& e = openEditor();
    setPlain ("power", 0.0f);
    pressUnlockOrder (e);
    pumpTicks (1);

    ASSERT_TRUE (inside (e).game().isRunning());
    EXPECT_TRUE (inside (e).secretModeActive());
    EXPECT_TRUE ((bool) e.getProperties()[GameKeys::lastTimerSecretMode]);
    const auto& s = inside (e).game().state();
    EXPECT_EQ (s.heroSprite.getBounds(), juce::Rectangle<int> (382, 249)) << "sprites come from the embedded pictures";
    EXPECT_EQ (s.mudSlimeBossSprite.getBounds(), juce::Rectangle<int> (1536, 1024));
    EXPECT_TRUE (s.titleScreenActive);

    // Score Attack through its title box, a few ticks of play, a game over: the records land
    // in the settings file.
    inside (e).game().editState().scoreAttackUnlocked = true;
    inside (e).game().mouseUp ({ e.getWidth() / 2, juce::roundToInt (0.62 * e.getHeight()) });
    ASSERT_FALSE (s.titleScreenActive);
    ASSERT_TRUE (s.scoreAttackMode);

    inside (e).game().mouseMove ({ 10, e.getHeight() / 4 });
    inside (e).game().mouseUp ({ 10, 10 });
    ASSERT_EQ (s.heroShotX.size(), 1);
    const float shotX = s.heroShotX[0];
    for (int i = 0; i < 3; ++i)
        inside (e).game().tick();
    EXPECT_GT (s.heroShotX[0], shotX);

    inside (e).game().editState().bonusPoints = 77;
    inside (e).game().editState().gameOver = true;
    inside (e).game().editState().runStartMs -= 2000;
    inside (e).game().tick();
    EXPECT_EQ (s.lastScore, 77 + s.killCount);

    juce::PropertiesFile::Options options;
    juce::PropertiesFile stored (settingsFile(), options);
    EXPECT_EQ (stored.getIntValue ("secret_scoreAttackHighScore"), s.bestScore);
    EXPECT_EQ (stored.getIntValue ("secret_scoreAttackLastTimeSec"), s.resultTimeSec);
    EXPECT_GE (s.resultTimeSec, 2);

    // Power on: the UI loop's next tick ends the game and the face is back.
    setPlain ("power", 1.0f);
    pumpTicks (1);
    EXPECT_FALSE (inside (e).game().isRunning());
    EXPECT_FALSE (inside (e).secretModeActive());
    EXPECT_FALSE ((bool) e.getProperties()[GameKeys::lastTimerSecretMode]);
}

// The window paints the game over the face while it runs, and only then.
TEST_F (EditorTest, TheWindowDrawsTheGameOverTheFaceWhileItRuns)
{
    auto& e = openEditor();
    setPlain ("power", 0.0f);
    pumpTicks (1);
    const auto face = widgettest::snapshot (e);

    pressUnlockOrder (e);
    pumpTicks (1);
    ASSERT_TRUE (inside (e).game().isRunning());
    const auto title = widgettest::snapshot (e);
    {
        const auto file = juce::File (FERROVANE_TEST_OUTPUT_DIR).getChildFile ("editor-game-title-960x523.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (title, out);
    }

    // Count the pixels the title screen changed in the window's middle band.
    int changed = 0, counted = 0;
    for (int y = e.getHeight() / 4; y < 3 * e.getHeight() / 4; y += 3)
        for (int x = e.getWidth() / 4; x < 3 * e.getWidth() / 4; x += 3, ++counted)
            if (face.getPixelAt (x, y) != title.getPixelAt (x, y))
                ++changed;
    EXPECT_GT (changed, counted / 10) << "the title screen is drawn over the face";

    setPlain ("power", 1.0f);
    pumpTicks (1);
    const auto back = widgettest::snapshot (e);
    int stillDifferentFromTitle = 0;
    for (int y = e.getHeight() / 4; y < 3 * e.getHeight() / 4; y += 3)
        for (int x = e.getWidth() / 4; x < 3 * e.getWidth() / 4; x += 3)
            if (back.getPixelAt (x, y) != title.getPixelAt (x, y))
                ++stillDifferentFromTitle;
    EXPECT_GT (stillDifferentFromTitle, counted / 10) << "the game's layer is gone once the power is on";
}

// While the game runs, the face under it is painted once and copied on every frame, with its
// controls hidden from the window's own painting. What shows must be what the face showed
// before the game began, follow the host's changes while the game runs, and give every
// control back when it ends.
TEST_F (EditorTest, TheFaceUnderTheRunningGameIsTheFaceAndFollowsTheHost)
{
    auto& e = openEditor();
    setPlain ("power", 0.0f);
    pumpTicks (1);
    const auto face = widgettest::snapshot (e);
    std::vector<juce::Component*> shown;
    for (auto* child : e.getChildren())
        if (child->isVisible())
            shown.push_back (child);

    pressUnlockOrder (e);
    pumpTicks (2); // the game starts on one tick of the loop, the face is kept from the next
    ASSERT_TRUE (inside (e).game().isRunning());

    // The output gain knob, bottom right, where the title screen draws nothing.
    const auto gain = inside (e).outGainKnob().getBounds();
    auto regionDifference = [&] (const juce::Image& a, const juce::Image& b)
    {
        return widgettest::largestChannelDifference (a.getClippedImage (gain), b.getClippedImage (gain));
    };

    const auto title = widgettest::snapshot (e);
    EXPECT_LE (regionDifference (title, face), 1) << "the dimmed knob under the veil looks as it did";
    EXPECT_FALSE (inside (e).outGainKnob().isVisible()) << "painted with the face, not by itself";
    EXPECT_TRUE (inside (e).powerButton().isVisible()) << "the power switch stays a live control";

    // The host turns the gain while the game runs.
    setPlain ("outGain", 6.0f);
    const auto turned = widgettest::snapshot (e);
    EXPECT_GT (regionDifference (turned, title), 20) << "the knob shows the host's value";

    setPlain ("power", 1.0f);
    pumpTicks (1);
    ASSERT_FALSE (inside (e).game().isRunning());
    for (auto* child : shown)
        EXPECT_TRUE (child->isVisible()) << child->getName() << " is shown again";
}

// While the game runs the window repaints only where the frame before drew and where the next
// frame draws. Whatever happens in the game, the window must then show, frame after frame,
// what it would show repainted whole: a run of Score Attack played with the mouse, the last
// boss with its glows and volleys, texts and banners coming and going, the host changing a
// knob under the game, the window resized, and the result screen.
namespace
{
// The window's back buffer as its peer keeps it: the areas asked for are cleared and painted
// (the window is not opaque); everything else keeps what was painted before.
struct PeerBuffer
{
    juce::Image image;

    void paintWhole (juce::Component& window)
    {
        image = juce::Image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
    }

    void paint (juce::Component& window, const juce::RectangleList<int>& areas)
    {
        for (const auto& area : areas)
            image.clear (area);
        juce::Graphics g (image);
        if (g.reduceClipRegion (areas))
            window.paintEntireComponent (g, true);
    }
};

// The first pixel at which two pictures of one size differ, if any.
std::optional<juce::Point<int>> firstDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return juce::Point<int> { x, y };
    return std::nullopt;
}
} // namespace

TEST_F (EditorTest, RepaintingOnlyWhereTheGameDrawsShowsWhatAWholeRepaintShows)
{
    auto& e = openEditor();
    double now = 1.0e6; // the window's clock, which only the test moves
    inside (e).highResolutionMsClock() = [&now] { return now; };
    setPlain ("power", 0.0f);
    pumpTicks (1);
    pressUnlockOrder (e);
    pumpTicks (2); // the game starts on one tick of the loop, the face is kept from the next
    ASSERT_TRUE (inside (e).game().isRunning());
    // From here the test drives the loop (the message loop is not run).

    juce::RectangleList<int> asked;
    inside (e).onLoopRepaint() = [&asked] (juce::Rectangle<int> area) { asked.add (area); };
    PeerBuffer shown;
    shown.paintWhole (e);

    inside (e).game().editState().scoreAttackUnlocked = true;
    inside (e).game().mouseUp ({ e.getWidth() / 2, juce::roundToInt (0.62 * e.getHeight()) });
    ASSERT_TRUE (inside (e).game().state().scoreAttackMode);

    juce::int64 repainted = 0, windowPixels = 0;
    for (int frame = 0; frame < 420; ++frame)
    {
        SCOPED_TRACE ("frame " + juce::String (frame));
        now += 8.0;
        auto& s = inside (e).game().editState();
        const auto t = (juce::uint32) now;

        if (frame == 60) // the last boss, pulsing, with a capsule and the HUD's texts
        {
            s.stageIndex = 9;
            s.bossActive = true;
            s.bossHp = 57;
            s.bossX = 0.8f;
            s.bossY = 0.45f;
            s.stageIntroIndex = 9;
            s.stageIntroStartMs = t;
            s.guardTextUntilMs = t + 400;
            s.healTextUntilMs = t + 700;
            s.fiveWayUntilMs = t + 900;
            s.powerUpActive = true;
            s.powerUpKind = 5;
            s.powerUpX = 0.9f;
            s.powerUpY = 0.75f;
            inside (e).gameSeat().repaintFrame(); // as the game asks after every change it makes
        }
        if (frame == 150) // the boss goes down in a burst
        {
            s.bossActive = false;
            s.defeatedBossKind = 8;
            s.bossBurstX = s.bossX;
            s.bossBurstY = s.bossY;
            s.bossBurstUntilMs = t + 500;
            inside (e).gameSeat().repaintFrame();
        }
        if (frame == 20) // the host turns a knob of the face under the game
            setPlain ("outGain", 6.0f);
        if (frame == 260) // the window is resized: its peer repaints it whole
        {
            e.setSize (1100, 600);
            shown.paintWhole (e);
        }
        if (frame == 360) // the run ends on the result screen
        {
            s.gameOver = true;
            inside (e).gameSeat().repaintFrame();
        }

        inside (e).game().mouseMove ({ 40, juce::roundToInt ((0.5 + 0.3 * std::sin (frame * 0.07)) * e.getHeight()) });
        if (frame % 9 == 0 && frame < 360) // a click on the result screen would leave it
            inside (e).game().mouseUp ({ 40, e.getHeight() / 2 });
        inside (e).tickUiLoop();

        // The host turns it again after the frame was planned: the frame's paint shows the
        // new face only where it repaints, and the next frame repaints it all.
        const bool changedSincePlanned = frame == 40;
        if (changedSincePlanned)
            setPlain ("outGain", -6.0f);

        shown.paint (e, asked);
        if (frame < 60)
        {
            for (const auto& area : asked)
                repainted += (juce::int64) area.getWidth() * area.getHeight();
            windowPixels += (juce::int64) e.getWidth() * e.getHeight();
        }
        asked.clear();

        PeerBuffer repaintedWhole;
        repaintedWhole.paintWhole (e);
        const auto& whole = repaintedWhole.image;
        ASSERT_EQ (shown.image.getBounds(), whole.getBounds());
        if (changedSincePlanned)
            continue;
        const auto difference = firstDifference (shown.image, whole);
        ASSERT_FALSE (difference.has_value()) << "first at " << difference->toString();
    }

    EXPECT_TRUE (inside (e).game().state().gameOver) << "the result screen shows";
    EXPECT_LT ((double) repainted, 0.5 * (double) windowPixels) << "frames of plain play repaint under half the window";
}

// Under the running game the face's moving warnings go on moving as on the face: every tick
// repaints the overload rings (feedback above 100 %) and the MONO WARNING badge, and the badge
// is drawn live rather than from the face kept under the game. They pulse on the window's
// clock: while it stands still their pixels in the window's back buffer stay as they are, and
// every step of it changes them.
TEST_F (EditorTest, TheOverloadRingsAndTheMonoBadgeMoveUnderTheRunningGame)
{
    auto& e = openEditor();
    double now = 1.0e6;
    inside (e).highResolutionMsClock() = [&now] { return now; };
    setPlain ("feedback", 1.1f);
    setPlain ("xWide", 1.0f);
    setPlain ("stereo", 1.8f);
    setPlain ("power", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).monoWarningShown(); }));
    pressUnlockOrder (e);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).game().isRunning(); }));
    pumpTicks (2); // the face is kept from the tick after the game starts

    juce::RectangleList<int> asked;
    inside (e).onLoopRepaint() = [&asked] (juce::Rectangle<int> area) { asked.add (area); };
    PeerBuffer shown;
    shown.paintWhole (e);

    const auto rings = inside (e).overloadRingsLayer().getBounds();
    const auto badge = FaceWarnings::monoWarningArea (inside (e).layoutTransform(), inside (e).warningFont(), e.getLocalBounds());
    juce::Image lastRings, lastBadge;
    int ringChanges = 0, badgeChanges = 0;
    // One tick of the loop at the clock's time; counts the frames whose rings and badge differ
    // from the frame before.
    auto frameAt = [&] (double ms)
    {
        now = ms;
        inside (e).tickUiLoop();
        EXPECT_TRUE (asked.containsRectangle (rings));
        EXPECT_TRUE (asked.containsRectangle (badge));
        shown.paint (e, asked);
        asked.clear();

        const auto ringPixels = shown.image.getClippedImage (rings).createCopy();
        const auto badgePixels = shown.image.getClippedImage (badge).createCopy();
        if (lastRings.isValid())
        {
            ringChanges += widgettest::largestChannelDifference (ringPixels, lastRings) > 0 ? 1 : 0;
            badgeChanges += widgettest::largestChannelDifference (badgePixels, lastBadge) > 0 ? 1 : 0;
        }
        lastRings = ringPixels;
        lastBadge = badgePixels;
    };

    // Sixteen steps of a quarter of a second: over three of the badge's pulses and five of the
    // rings'. Two moments either side of the top of a pulse can show the same pixels; from
    // this start no step lands on such a pair.
    constexpr int frames = 16;
    constexpr double stepMs = 250.0;
    for (int frame = 0; frame < frames; ++frame)
    {
        SCOPED_TRACE ("held, frame " + juce::String (frame));
        frameAt (now);
    }
    EXPECT_EQ (ringChanges, 0) << "the rings moved while the window's clock stood still";
    EXPECT_EQ (badgeChanges, 0) << "the badge moved while the window's clock stood still";

    ringChanges = badgeChanges = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        SCOPED_TRACE ("stepped, frame " + juce::String (frame));
        frameAt (now + stepMs);
    }
    writeTestOutputPng (shown.image, "game-over-warnings-960x523.png");
    EXPECT_EQ (ringChanges, frames) << "the rings froze under the game";
    EXPECT_EQ (badgeChanges, frames) << "the badge froze under the game";
}

// In game mode a release is a click wherever the press was: a drag released over the title's
// Score Attack box starts it, as a plain click does. On the face a drag released over the
// preset bar does nothing.
TEST_F (EditorTest, InGameModeADragReleasedCountsAsAClick)
{
    auto& e = openEditor();
    setPlain ("power", 0.0f);
    pumpTicks (1);
    pressUnlockOrder (e);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).game().isRunning(); }));
    pumpTicks (2); // the face is kept from the tick after the game starts
    ASSERT_TRUE (inside (e).game().state().titleScreenActive);
    inside (e).game().editState().scoreAttackUnlocked = true;

    auto release = [&e] (juce::Point<int> down, juce::Point<int> up)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), up.toFloat(), juce::ModifierKeys(),
                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &e, &e, now,
                                      down.toFloat(), now - juce::RelativeTime::milliseconds (300), 1, down != up);
        ASSERT_EQ (event.mouseWasDraggedSinceMouseDown(), down != up);
        e.mouseUp (event);
    };

    const juce::Point<int> scoreAttack { e.getWidth() / 2, juce::roundToInt (0.62 * e.getHeight()) };
    release ({ 40, 40 }, scoreAttack);
    EXPECT_FALSE (inside (e).game().state().titleScreenActive) << "the drag's release chose Score Attack";
    EXPECT_TRUE (inside (e).game().state().scoreAttackMode);

    // Back on the face: the same drag released over A / B leaves the slot alone.
    setPlain ("power", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! inside (e).game().isRunning(); }));
    widgettest::snapshot (e);
    const int slot = processor->presets().getActiveABSlot();
    release ({ 40, 40 }, inside (e).presetBarAreas().ab.getCentre());
    EXPECT_EQ (processor->presets().getActiveABSlot(), slot);
    release (inside (e).presetBarAreas().ab.getCentre(), inside (e).presetBarAreas().ab.getCentre());
    EXPECT_NE (processor->presets().getActiveABSlot(), slot) << "a plain click on A / B switches";
}
