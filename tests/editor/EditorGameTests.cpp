#include "EditorTestSupport.h"

#include "editor/game/GameProperties.h"

// The hidden game inside the window: unlocked from the HOST and ms buttons with the power
// off, with the real sprites, the window's size and property set, and the real settings file.

namespace
{
void pressUnlockOrder (FerrovaneAudioProcessorEditor& e)
{
    for (int i = 0; i < GameModel::unlockSequenceLength; ++i)
        (GameModel::unlockStep (i) == 0 ? e.hostModeButton : e.msModeButton).triggerClick();
}
} // namespace

TEST_F (EditorTest, WithThePowerOnTheModeButtonsNeverReachTheGame)
{
    auto& e = openEditor();
    pressUnlockOrder (e);
    pumpTicks (1);

    EXPECT_FALSE (e.game.isRunning());
    EXPECT_TRUE (e.game.state().secretInputSteps.isEmpty());
    EXPECT_EQ (isOn ("timeMode"), GameModel::unlockStep (GameModel::unlockSequenceLength - 1) == 1);
}

TEST_F (EditorTest, TheGameUnlocksFromTheModeButtonsAndPlaysInTheWindow)
{
    auto& e = openEditor();
    setPlain ("power", 0.0f);
    pressUnlockOrder (e);
    pumpTicks (1);

    ASSERT_TRUE (e.game.isRunning());
    EXPECT_TRUE (e.secretModeActive);
    EXPECT_TRUE ((bool) e.getProperties()[GameKeys::lastTimerSecretMode]);
    const auto& s = e.game.state();
    EXPECT_EQ (s.heroSprite.getBounds(), juce::Rectangle<int> (382, 249)) << "sprites come from the embedded pictures";
    EXPECT_EQ (s.mudSlimeBossSprite.getBounds(), juce::Rectangle<int> (1536, 1024));
    EXPECT_TRUE (s.titleScreenActive);

    // Score Attack through its title box, a few ticks of play, a game over: the records land
    // in the settings file.
    e.game.editState().scoreAttackUnlocked = true;
    e.game.mouseUp ({ e.getWidth() / 2, juce::roundToInt (0.62 * e.getHeight()) });
    ASSERT_FALSE (s.titleScreenActive);
    ASSERT_TRUE (s.scoreAttackMode);

    e.game.mouseMove ({ 10, e.getHeight() / 4 });
    e.game.mouseUp ({ 10, 10 });
    ASSERT_EQ (s.heroShotX.size(), 1);
    const float shotX = s.heroShotX[0];
    for (int i = 0; i < 3; ++i)
        e.game.tick();
    EXPECT_GT (s.heroShotX[0], shotX);

    e.game.editState().bonusPoints = 77;
    e.game.editState().gameOver = true;
    e.game.editState().runStartMs -= 2000;
    e.game.tick();
    EXPECT_EQ (s.lastScore, 77 + s.killCount);

    juce::PropertiesFile::Options options;
    juce::PropertiesFile stored (settingsFile(), options);
    EXPECT_EQ (stored.getIntValue ("secret_scoreAttackHighScore"), s.bestScore);
    EXPECT_EQ (stored.getIntValue ("secret_scoreAttackLastTimeSec"), s.resultTimeSec);
    EXPECT_GE (s.resultTimeSec, 2);

    // Power on: the UI loop's next tick ends the game and the face is back.
    setPlain ("power", 1.0f);
    pumpTicks (1);
    EXPECT_FALSE (e.game.isRunning());
    EXPECT_FALSE (e.secretModeActive);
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
    ASSERT_TRUE (e.game.isRunning());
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
    ASSERT_TRUE (e.game.isRunning());

    // The output gain knob, bottom right, where the title screen draws nothing.
    const auto gain = e.outGainKnob.getBounds();
    auto regionDifference = [&] (const juce::Image& a, const juce::Image& b)
    {
        return widgettest::largestChannelDifference (a.getClippedImage (gain), b.getClippedImage (gain));
    };

    const auto title = widgettest::snapshot (e);
    EXPECT_LE (regionDifference (title, face), 1) << "the dimmed knob under the veil looks as it did";
    EXPECT_FALSE (e.outGainKnob.isVisible()) << "painted with the face, not by itself";
    EXPECT_TRUE (e.powerButton.isVisible()) << "the power switch stays a live control";

    // The host turns the gain while the game runs.
    setPlain ("outGain", 6.0f);
    const auto turned = widgettest::snapshot (e);
    EXPECT_GT (regionDifference (turned, title), 20) << "the knob shows the host's value";

    setPlain ("power", 1.0f);
    pumpTicks (1);
    ASSERT_FALSE (e.game.isRunning());
    for (auto* child : shown)
        EXPECT_TRUE (child->isVisible()) << child->getName() << " is shown again";
}
