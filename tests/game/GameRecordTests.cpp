/*
 * Finishes Score Attack runs on a scripted clock and checks the last and best values in the game
 * state and in the settings file. endRun puts a result into the state, moves the clock and ticks
 * once; stored then reads the file back. The table test builds its own environment and model for
 * each case, while the others use the fixture's. Stages are counted from 0 in stageIndex but from
 * 1 in the records.
 */
#include "GameTestSupport.h"

#include <map>

// The eight Score Attack records go to the settings file once, on the first tick after a
// Score Attack run is over.
class RecordTest : public GameTest
{
protected:
    // Sets the bests in the state only; the file does not change until a run is recorded.
    void setBest (int score, int loop, int stage, int timeSec)
    {
        s().bestScore = score;
        s().bestLoop = loop;
        s().bestStage = stage;
        s().bestTimeSec = timeSec;
    }

    // Ends the running Score Attack run after the given time with the given result.
    void endRun (juce::uint32 afterMs, int bonus, int kills, int loop, int stageIndex)
    {
        s().bonusPoints = bonus;
        s().killCount = kills;
        s().scoreAttackLoop = loop;
        s().stageIndex = stageIndex;
        s().gameOver = true;
        // The time is counted from runStartMs, so a Score Attack run must have been started
        // before. gameOver has to be set before the tick, as that tick takes the result.
        env.msCounter = s().runStartMs + afterMs;
        game.tick();
    }

    // An absent key reads as -1, which no real record uses, so a missing value can't pass for a
    // stored 0.
    std::map<juce::String, int> stored() const
    {
        auto file = env.reopenSettings();
        std::map<juce::String, int> values;
        for (const auto* key : { GameKeys::lastScore, GameKeys::bestScore, GameKeys::lastLoop, GameKeys::bestLoop,
                                 GameKeys::lastStage, GameKeys::bestStage, GameKeys::lastTimeSec, GameKeys::bestTimeSec })
            values[key] = file->getIntValue (key, -1);
        return values;
    }
};

TEST_F (RecordTest, ScoreAttackResultsAgainstTheBest)
{
    struct Case
    {
        const char* name;
        int bonus, kills, loop, stageIndex;
        bool newRecord;
        int bestScore, bestLoop, bestStage, bestTimeSec;
    };

    // Best before each run: 100 points, loop 2 stage 4, 50 s. Each run lasts 40.9 s.
    const Case cases[] = {
        { "higher score, earlier stage", 120, 30, 1, 1, true, 150, 2, 4, 40 },
        { "equal score", 80, 20, 2, 3, false, 100, 2, 4, 50 },
        { "lower score, later stage in the same loop", 50, 10, 2, 6, false, 100, 2, 7, 50 },
        { "lower score, later loop", 50, 10, 3, 0, false, 100, 3, 1, 50 },
        { "lower score, earlier stage", 50, 10, 2, 2, false, 100, 2, 4, 50 },
        { "stage past the last is counted as the last", 150, 0, 2, 12, true, 150, 2, 10, 40 },
    };

    // The score is bonus plus kills, and only a strictly higher one sets a new record. The best
    // time belongs to that run: 120 + 30 = 150 beats 100 and turns 50 s into 40 s. Loop and stage
    // are ranked as a pair, so loop 3 stage 1 replaces loop 2 stage 4, but loop 1 stage 2 does
    // not.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScriptedGameEnvironment e;
        GameModel g (e);
        pressUnlockOrder (g);
        auto& st = g.editState();
        st.scoreAttackUnlocked = true;
        // A click in the SCORE ATTACK box. It starts a run only because the mode was unlocked just
        // above.
        g.mouseUp ({ 480, 324 });
        ASSERT_TRUE (st.scoreAttackMode);
        st.bestScore = 100;
        st.bestLoop = 2;
        st.bestStage = 4;
        st.bestTimeSec = 50;

        st.bonusPoints = c.bonus;
        st.killCount = c.kills;
        st.scoreAttackLoop = c.loop;
        st.stageIndex = c.stageIndex;
        st.gameOver = true;
        // 40900 ms must become 40 s: part seconds are dropped, not rounded to 41.
        e.msCounter = st.runStartMs + 40900;
        g.tick();

        const int score = c.bonus + c.kills;
        EXPECT_EQ (st.resultTimeSec, 40);
        EXPECT_EQ (st.newRecord, c.newRecord);
        EXPECT_EQ (st.lastScore, score);
        EXPECT_EQ (st.lastLoop, c.loop);
        // Index 12 would be stage 13 and is held at 10, the last stage.
        EXPECT_EQ (st.lastStage, juce::jlimit (1, 10, c.stageIndex + 1));
        EXPECT_EQ (st.lastTimeSec, 40);
        EXPECT_EQ (st.bestScore, c.bestScore);
        EXPECT_EQ (st.bestLoop, c.bestLoop);
        EXPECT_EQ (st.bestStage, c.bestStage);
        EXPECT_EQ (st.bestTimeSec, c.bestTimeSec);

        auto file = e.reopenSettings();
        EXPECT_EQ (file->getIntValue (GameKeys::lastScore, -1), score);
        EXPECT_EQ (file->getIntValue (GameKeys::bestScore, -1), c.bestScore);
        EXPECT_EQ (file->getIntValue (GameKeys::lastLoop, -1), c.loop);
        EXPECT_EQ (file->getIntValue (GameKeys::bestLoop, -1), c.bestLoop);
        EXPECT_EQ (file->getIntValue (GameKeys::lastStage, -1), st.lastStage);
        EXPECT_EQ (file->getIntValue (GameKeys::bestStage, -1), c.bestStage);
        EXPECT_EQ (file->getIntValue (GameKeys::lastTimeSec, -1), 40);
        EXPECT_EQ (file->getIntValue (GameKeys::bestTimeSec, -1), c.bestTimeSec);
    }
}

TEST_F (RecordTest, TheResultIsTakenOncePerRun)
{
    startScoreAttack();
    setBest (0, 1, 1, 0);
    endRun (5000, 10, 5, 1, 0);
    ASSERT_EQ (stored()[GameKeys::lastScore], 15);

    // A later tick of the same game-over screen writes nothing more.
    s().bonusPoints = 999;
    // Plants a 7 in the file as a marker. Had the next tick taken the result again, the file would
    // hold 999 + 5 = 1004.
    env.settings->setValue (GameKeys::lastScore, 7);
    env.settings->saveIfNeeded();
    env.msCounter += 1000;
    game.tick();
    EXPECT_EQ (s().lastScore, 15);
    EXPECT_EQ (stored()[GameKeys::lastScore], 7);

    // Story runs keep no records.
    game.returnToTitle();
    startStory();
    s().lives = 1;
    s().gameOver = true;
    tickEvery (8.0);
    // The story run ends with a tick too, but takes no result time, and the marker in the file
    // survives.
    EXPECT_EQ (s().resultTimeSec, 0);
    EXPECT_EQ (stored()[GameKeys::lastScore], 7);
}

TEST_F (RecordTest, WithoutASettingsFileTheRecordsStayInMemory)
{
    // Must come before the run ends, since the result is written on the tick inside endRun.
    env.settingsAvailable = false;
    startScoreAttack();
    endRun (3000, 4, 4, 1, 2);
    EXPECT_EQ (s().bestScore, 8);
    EXPECT_TRUE (s().newRecord);
    // Recording without settings must not create the file as a side effect.
    EXPECT_FALSE (env.settingsPath().exists());
}

TEST_F (RecordTest, TheWindowReadsTheRecordsAndTheUnlockFlag)
{
    // A null file is allowed and leaves the defaults in place.
    game.readRecords (nullptr);
    EXPECT_EQ (s().bestLoop, 1) << "no file: defaults";

    auto* file = env.settingsFile();
    file->setValue (GameKeys::scoreAttackUnlocked, true);
    file->setValue (GameKeys::lastScore, 11);
    file->setValue (GameKeys::bestScore, 22);
    file->setValue (GameKeys::bestLoop, 3);
    file->setValue (GameKeys::lastStage, 4);
    file->setValue (GameKeys::bestTimeSec, 55);
    file->saveIfNeeded();

    // The reopened file exists only until the end of this statement, so the values have to be read
    // during the call.
    game.readRecords (env.reopenSettings().get());

    EXPECT_TRUE (s().scoreAttackUnlocked);
    EXPECT_EQ (s().lastScore, 11);
    EXPECT_EQ (s().bestScore, 22);
    EXPECT_EQ (s().lastLoop, 1) << "absent keys keep their defaults";
    EXPECT_EQ (s().bestLoop, 3);
    EXPECT_EQ (s().lastStage, 4);
    EXPECT_EQ (s().bestStage, 1);
    EXPECT_EQ (s().lastTimeSec, 0);
    EXPECT_EQ (s().bestTimeSec, 55);
}
