// Screenshots of every screen with the game's own pictures, written to the test-output folder
// for people to look at: game-title.png, game-story-page-N.png, game-stage-N.png,
// game-warning.png, game-stage-clear.png, game-over.png, game-ending-Ns.png,
// game-result-record.png, game-result.png.

#include "GamePainterTestSupport.h"

using namespace GamePainterTest;

namespace
{
constexpr int W = 960, H = 523;

} // namespace

// Mostly writes pictures without judging them; the one expectation is that neighbouring stages
// differ where the boss stands.
TEST (GamePainterScreenshots, EveryScreenWithTheGamesOwnPictures)
{
    auto title = titleState();
    title.scoreAttackUnlocked = true;
    title.bestScore = 18342;
    title.bestLoop = 3;
    title.bestStage = 7;
    title.bestTimeSec = 1234;
    writePng (renderImage (title), "game-title.png");

    // Pages count from zero in the frame but from one in the file names.
    for (int page = 0; page < 3; ++page)
    {
        auto frame = frameAt();
        frame.title.introActive = true;
        frame.title.introPage = page;
        writePng (renderImage (titleState(), frame), "game-story-page-" + juce::String (page + 1) + ".png");
    }

    // Each stage shows its own boss.
    juce::Image previous;
    for (int stage = 0; stage <= 9; ++stage)
    {
        SCOPED_TRACE (stage);
        const auto image = renderImage (busyStage (stage));
        writePng (image, "game-stage-" + juce::String (stage + 1) + ".png");
        // The first stage has nothing to be compared with, so ten stages give nine comparisons.
        if (previous.isValid())
        {
            EXPECT_GT (countDifferent (previous, image, { 660, 130, 300, 220 }), 500);
        }
        previous = image;
    }

    auto warning = busyStage (9);
    // The last stage without its boss is the state that brings up WARNING.
    warning.bossActive = false;
    writePng (renderImage (warning), "game-warning.png");

    auto clear = busyStage (2);
    clear.bossActive = false;
    clear.enemyX = 0.7f;
    clear.defeatedBossKind = 2;
    clear.stageClearUntilMs = nowMs + 700;
    // With 400 ms left of its 700, the burst is caught 300 ms in, while the title is still
    // showing.
    clear.bossBurstUntilMs = nowMs + 400;
    clear.bossBurstX = 0.8f;
    clear.bossBurstY = 0.45f;
    writePng (renderImage (clear), "game-stage-clear.png");

    auto over = busyStage (3);
    // Story mode is set explicitly, since Score Attack would show its result in place of the red
    // text.
    over.scoreAttackMode = false;
    over.gameOver = true;
    over.lives = 0;
    writePng (renderImage (over), "game-over.png");

    // 1.6 s: the flash rising over the core.
    for (const juce::uint32 ms : { 1000u, 1600u, 2000u, 4000u, 20000u, 30000u })
    {
        auto ending = busyStage (9);
        ending.endingActive = true;
        // The ending's age is expressed through the stage-clear end time: 1000 ms puts it 100 ms
        // ahead of now, 1600 ms puts it 500 ms behind.
        ending.stageClearUntilMs = nowMs - ms + 1100;
        ending.bossBurstX = 0.8f;
        ending.bossBurstY = 0.45f;
        writePng (renderImage (ending), "game-ending-" + juce::String ((double) ms / 1000.0) + "s.png");
    }

    // The same result twice, with only the record flag changed, so the two pictures can be
    // compared side by side.
    for (const bool record : { true, false })
    {
        auto result = busyStage (6);
        result.gameOver = true;
        result.lives = 0;
        result.newRecord = record;
        result.bestScore = 20000;
        result.resultTimeSec = 754;
        writePng (renderImage (result), record ? "game-result-record.png" : "game-result.png");
    }
}
