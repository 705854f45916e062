/*
 * Takes the hidden game from title to run and back, routes mouse input and stores Score Attack
 * results. On the title a release goes to titleClick, which turns the story pages or calls
 * startGameRun; during play it fires, and after the end it returns to the title once the waiting
 * time is over. A run start and a return both go through resetPlayField. takeScoreAttackResult
 * turns the finished run's counters into records, so it has to run before returnToTitle clears
 * them.
 */
#include "editor/game/GameModel.h"
#include "editor/game/GameProperties.h"

#include <cmath>

// Everything of the play field that a run start and a return to the title both reset.
void GameModel::resetPlayField()
{
    auto& s = gameState;
    s.bossActive = false;
    s.bossHp = 5;
    s.twinBossHp = 5;
    s.stageIndex = 0;
    s.enemyHp = 1;
    s.lives = 5;
    s.lastHitMs = 0;
    s.powerUpActive = false;
    s.powerUpKind = powerUpNone;
    s.powerUpX = 1.05f;
    s.powerUpY = 0.5f;
    s.bossPowerUpDropped = false;
    s.threeWayActive = false;
    s.fiveWayUntilMs = 0;
    s.threeWayUntilMs = 0;
    s.guardCharges = 0;
    s.guardTextUntilMs = 0;
    s.stageClearUntilMs = 0;
    s.healTextUntilMs = 0;
    s.bossBurstUntilMs = 0;
    s.endingActive = false;
    s.defeatedBossKind = -1;
    s.bossBurstX = 0.88f;
    s.bossBurstY = 0.5f;

    s.heroShotX.clearQuick();
    s.heroShotY.clearQuick();
    resetBosses();
}

// Both bosses back at their starting places with no fire in the air and no volley clock;
// the last stage starts over.
void GameModel::resetBosses()
{
    auto& s = gameState;
    clearHostileShots();
    s.lastBossShotMs = 0;
    s.lastTwinShotMs = 0;
    s.stage10IntroStartMs = 0;
    s.stage10LastPhase = 0;
    s.stage10PhaseBreakEndMs = 0;
    s.bossX = 0.88f;
    s.bossY = 0.5f;
    s.twinBossX = 0.76f;
    s.twinBossY = 0.5f;
}

void GameModel::clearHostileShots()
{
    auto& s = gameState;
    for (auto* shots : { &s.bossShotX, &s.bossShotY, &s.bossAltShotX, &s.bossAltShotY })
        shots->clearQuick();
}

void GameModel::startGameRun()
{
    auto& s = gameState;
    s.gameOver = false;
    s.killCount = 0;
    s.bonusPoints = 0;
    s.scoreAttackLoop = 1;

    const auto t = now();
    // The mode must be set before this call: story runs store 0 here, and takeScoreAttackResult
    // takes no result while the start time is 0.
    s.runStartMs = s.scoreAttackMode ? t : 0;
    s.resultTimeSec = 0;
    s.stageIntroIndex = 0;
    s.stageIntroStartMs = t;

    resetPlayField();

    s.enemyX = 1.05f;
    s.enemyY = randomEnemyHeight();
    s.heroY = 0.5f;
}

void GameModel::returnToTitle()
{
    auto& s = gameState;
    // Read before endingActive is cleared here and again in resetPlayField; otherwise finishing
    // the story would not unlock Score Attack. This unlock is in memory only, as saving it is
    // writeUnlockFlag's job.
    const bool storyBeaten = s.endingActive;

    s.gameOver = false;
    s.endingActive = false;
    s.titleScreenActive = true;
    s.scoreAttackMode = false;
    s.scoreAttackUnlocked = s.scoreAttackUnlocked || storyBeaten;
    s.gameOverLockUntilMs = 0;
    s.stageClearUntilMs = 0;
    s.killCount = 0;
    s.bonusPoints = 0;
    s.resultTimeSec = 0;
    s.newRecord = false;

    // The run start time, the loop number and the stage banner stay as they were.
    resetPlayField();

    s.enemyX = 1.05f;
    s.enemyY = 0.5f;
    s.heroY = 0.5f;
}

//==============================================================================
void GameModel::mouseMove (juce::Point<int> position)
{
    auto& s = gameState;
    // In the boss fight of stage index 4 the hero is held to 0.38..0.62 of the window height
    // instead of 0.15..0.85, so a pointer at 0.2 puts it at 0.38.
    const bool squeezed = s.bossActive && s.stageIndex == 4;
    const float y = (float) position.y / (float) env.windowHeight();
    s.heroY = squeezed ? juce::jlimit (0.38f, 0.62f, y) : juce::jlimit (0.15f, 0.85f, y);
    env.repaintWindow();
}

void GameModel::mouseUp (juce::Point<int> position)
{
    auto& s = gameState;

    if (s.titleScreenActive)
    {
        titleClick (position);
        return;
    }

    if (! s.gameOver && ! s.endingActive)
    {
        fire();
        return;
    }

    const auto t = now();

    // loseLife sets this lock to two seconds after the last life, so clicks still meant as shots
    // don't dismiss the result.
    if (s.gameOver && t < s.gameOverLockUntilMs)
        return;

    if (s.endingActive)
    {
        // The ending's start is worked back from stageClearUntilMs: 51100 gives 50000, and clicks
        // count from 74000. Below 1100 the unsigned subtraction would wrap, so 0 is used instead
        // and there is no wait.
        const juce::uint32 endingStart = s.stageClearUntilMs >= 1100 ? s.stageClearUntilMs - 1100 : 0;
        if (endingStart != 0 && t < endingStart + 24000)
            return;
    }

    returnToTitle();
    env.repaintWindow();
}

void GameModel::titleClick (juce::Point<int> position)
{
    auto& s = gameState;
    auto& props = env.windowProperties();

    if (getSecretIntroActive (props))
    {
        const int page = getSecretIntroPage (props);

        if (page < 2)
        {
            setSecretIntroState (props, true, page + 1);
        }
        else
        {
            setSecretIntroState (props, false, 0);
            s.scoreAttackMode = false;
            s.titleScreenActive = false;
            startGameRun();
        }

        env.repaintWindow();
        return;
    }

    const int width = env.windowWidth();
    const int height = env.windowHeight();
    const int cx = width / 2;
    // Both rows share this 320 pixel wide column; the right and lower edges are outside. In an 800
    // by 600 window it spans x 240..559, with rows at y 272..327 and 344..399.
    const bool inColumn = position.x >= cx - 160 && position.x < cx + 160;

    const auto inRow = [&] (double centreFraction)
    {
        const int centre = (int) std::round (centreFraction * height);
        return position.y >= centre - 28 && position.y < centre + 28;
    };

    if (inColumn && inRow (0.5))
    {
        s.scoreAttackMode = false;
        setSecretIntroState (props, true, 0);
    }
    else if (inColumn && s.scoreAttackUnlocked && inRow (0.62))
    {
        setSecretIntroState (props, false, 0);
        s.scoreAttackMode = true;
        s.titleScreenActive = false;
        startGameRun();
    }
    else
    {
        return;
    }

    env.repaintWindow();
}

//==============================================================================
// Score Attack result, taken on the first tick after the game is over.
void GameModel::takeScoreAttackResult()
{
    auto& s = gameState;
    const auto t = now();

    // A nonzero resultTimeSec marks a result already taken. The last test keeps the unsigned
    // subtraction below from wrapping.
    if (! (s.gameOver && s.scoreAttackMode && s.resultTimeSec == 0 && s.runStartMs != 0 && t >= s.runStartMs))
        return;

    const int seconds = (int) ((t - s.runStartMs) / 1000);
    const int score = s.bonusPoints + s.killCount;
    const int loop = s.scoreAttackLoop;
    const int stage = juce::jlimit (1, 10, s.stageIndex + 1);

    s.resultTimeSec = seconds;
    // Compared before bestScore is raised below; an equal score is no record.
    s.newRecord = s.bestScore < score;
    s.lastScore = score;
    s.lastLoop = loop;
    s.lastStage = stage;
    s.lastTimeSec = seconds;

    if (s.newRecord)
        s.bestScore = score;

    // Loop counts before stage: loop 2, stage 1 beats loop 1, stage 10.
    if (s.bestLoop < loop || (loop == s.bestLoop && s.bestStage < stage))
    {
        s.bestLoop = loop;
        s.bestStage = stage;
    }

    // The best time is the time of the best-scoring run, whether longer or shorter than the one it
    // replaces.
    if (s.newRecord)
        s.bestTimeSec = seconds;

    writeRecords();
}

void GameModel::writeRecords()
{
    // Without a settings file the records stay in gameState only.
    auto* settings = env.settingsFile();
    if (settings == nullptr)
        return;

    const auto& s = gameState;
    settings->setValue (GameKeys::lastScore, s.lastScore);
    settings->setValue (GameKeys::bestScore, s.bestScore);
    settings->setValue (GameKeys::lastLoop, s.lastLoop);
    settings->setValue (GameKeys::bestLoop, s.bestLoop);
    settings->setValue (GameKeys::lastStage, s.lastStage);
    settings->setValue (GameKeys::bestStage, s.bestStage);
    settings->setValue (GameKeys::lastTimeSec, s.lastTimeSec);
    settings->setValue (GameKeys::bestTimeSec, s.bestTimeSec);
    settings->saveIfNeeded();
}

void GameModel::writeUnlockFlag()
{
    if (auto* settings = env.settingsFile())
    {
        settings->setValue (GameKeys::scoreAttackUnlocked, true);
        settings->saveIfNeeded();
    }
}
