/*
 * Supplies the scripted surroundings of the game tests and the shortcuts that bring a game into a
 * wanted situation. The clocks stand still until a test moves them, and random draws come from
 * queues with fixed fallbacks, so the same script gives the same run. The start helpers go through
 * input steps and clicks as a player would, while enterBossPhase writes the state directly.
 */
#include "GameTestSupport.h"

#include "editor/game/GameStageTables.h"

#include <cmath>

ScriptedGameEnvironment::ScriptedGameEnvironment()
{
    settingsFolder.getFile().createDirectory();
    settingsOptions.storageFormat = juce::PropertiesFile::storeAsXML;
}

ScriptedGameEnvironment::~ScriptedGameEnvironment()
{
    // A PropertiesFile saves pending changes when it is destroyed, so it has to go before the
    // folder does. Left to the member destructors, it could write after the folder was deleted.
    settings.reset();
    settingsFolder.getFile().deleteRecursively();
}

float ScriptedGameEnvironment::nextRandomFloat()
{
    if (floats.empty())
    {
        ++unscriptedDraws;
        return 0.5f;
    }
    const float v = floats.front();
    floats.pop_front();
    return v;
}

int ScriptedGameEnvironment::nextRandomInt (int maxExclusive)
{
    // The fallback of 99 is the highest draw below 100, so a call with another range has to fail
    // here.
    EXPECT_EQ (maxExclusive, 100);
    if (ints.empty())
    {
        ++unscriptedDraws;
        return 99;
    }
    const int v = ints.front();
    ints.pop_front();
    return v;
}

bool ScriptedGameEnvironment::nextRandomBool()
{
    if (bools.empty())
    {
        ++unscriptedDraws;
        return false;
    }
    const bool v = bools.front();
    bools.pop_front();
    return v;
}

juce::File ScriptedGameEnvironment::settingsPath() const
{
    return settingsFolder.getFile().getChildFile ("game.settings");
}

juce::PropertiesFile* ScriptedGameEnvironment::settingsFile()
{
    if (! settingsAvailable)
        return nullptr;
    // Opened on first use and kept, so later calls return the same object, which this class owns.
    if (settings == nullptr)
        settings = std::make_unique<juce::PropertiesFile> (settingsPath(), settingsOptions);
    return settings.get();
}

std::unique_ptr<juce::PropertiesFile> ScriptedGameEnvironment::reopenSettings() const
{
    return std::make_unique<juce::PropertiesFile> (settingsPath(), settingsOptions);
}

juce::Image ScriptedGameEnvironment::loadSprite (const char* resourceName)
{
    // Noted before the check for missing sprites, so failed loads are listed too.
    spritesLoaded.add (resourceName);
    if (missingSprites.contains (resourceName))
        return {};
    return juce::Image (juce::Image::ARGB, 2, 2, true);
}

void ScriptedGameEnvironment::advance (double ms)
{
    msCounter += (juce::uint32) std::llround (ms);
    hiResMs += ms;
}

//==============================================================================
void pressUnlockOrder (GameModel& game)
{
    for (int i = 0; i < GameModel::unlockSequenceLength; ++i)
        game.pushSecretInputStep (GameModel::unlockStep (i));
}

void GameTest::unlock()
{
    for (int i = 0; i < GameModel::unlockSequenceLength; ++i)
    {
        env.advance (100);
        game.pushSecretInputStep (GameModel::unlockStep (i));
    }
    ASSERT_TRUE (game.isRunning());
}

void GameTest::startStory()
{
    unlock();
    game.mouseUp ({ 480, 262 }); // START
    for (int page = 0; page < 3; ++page)
        game.mouseUp ({ 10, 10 });
    ASSERT_FALSE (s().titleScreenActive);
    ASSERT_FALSE (s().scoreAttackMode);
}

void GameTest::startScoreAttack()
{
    unlock();
    s().scoreAttackUnlocked = true;
    game.mouseUp ({ 480, 324 }); // SCORE ATTACK
    ASSERT_FALSE (s().titleScreenActive);
    ASSERT_TRUE (s().scoreAttackMode);
}

void GameTest::enterBossPhase (int stage)
{
    s().stageIndex = stage;
    s().stageIntroIndex = stage;
    // The next tick calls the boss from this count, 50 for stage 4; nothing is active yet. Shots,
    // timers and the twin's hit points keep their old values.
    s().killCount = 10 * (stage + 1);
    s().bossHp = GameStageTables::bossHitPoints[(size_t) stage];
    s().heroY = 0.15f;
    if (stage == 9)
        s().stage10IntroStartMs = env.msCounter - 3600;
}

void GameTest::tickEvery (double stepMs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        env.advance (stepMs);
        game.tick();
    }
}

juce::Point<int> GameTest::pixel (float x, float y) const
{
    return { juce::roundToInt (x * (float) env.width), juce::roundToInt (y * (float) env.height) };
}
