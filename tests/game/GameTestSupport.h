#pragma once

#include "editor/game/GameModel.h"
#include "editor/game/GameProperties.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// A game environment with hand-set clocks, a scripted random source, a 960 x 523 window,
// its own property set and a real settings file in a temporary folder.
class ScriptedGameEnvironment : public GameEnvironment
{
public:
    ScriptedGameEnvironment();
    ~ScriptedGameEnvironment() override;

    juce::uint32 millisecondCounter() override { return msCounter; }
    double highResolutionMs() override { return hiResMs; }

    // Scripted draws come out in order; when a queue is empty the draw gives the fallback
    // (a float of 0.5, an int of 99 so that no capsule drops, false) and is counted.
    float nextRandomFloat() override;
    int nextRandomInt (int maxExclusive) override;
    bool nextRandomBool() override;

    int windowWidth() override { return width; }
    int windowHeight() override { return height; }
    juce::NamedValueSet& windowProperties() override { return properties; }
    juce::PropertiesFile* settingsFile() override;
    juce::Image loadSprite (const char* resourceName) override;
    void setFastTimer (bool fast) override { fastTimer = fast; }
    void repaintWindow() override { ++repaints; }

    // Moves both clocks on by the same number of milliseconds.
    void advance (double ms);
    // Re-reads the settings file from disk, as the next window would.
    std::unique_ptr<juce::PropertiesFile> reopenSettings() const;
    juce::File settingsPath() const;

    juce::uint32 msCounter = 100000;
    double hiResMs = 100000.0;
    int width = 960, height = 523;
    std::deque<float> floats;
    std::deque<int> ints;
    std::deque<bool> bools;
    int unscriptedDraws = 0;
    juce::NamedValueSet properties;
    bool settingsAvailable = true;
    juce::StringArray spritesLoaded;
    juce::StringArray missingSprites; // resources that load as null
    bool fastTimer = false;
    int repaints = 0;

    juce::TemporaryFile settingsFolder;
    juce::PropertiesFile::Options settingsOptions;
    std::unique_ptr<juce::PropertiesFile> settings;
};

// Presses the unlock order, all at the environment's current time.
void pressUnlockOrder (GameModel& game);

// One game in its scripted environment, with helpers that bring it into common situations.
class GameTest : public ::testing::Test
{
protected:
    GameTest() : game (env) {}

    GameState& s() { return game.editState(); }

    // Presses the unlock order with 100 ms between presses.
    void unlock();
    // Unlocks and starts a story run (START, then through the three story pages).
    void startStory();
    // Unlocks (with Score Attack open) and starts a Score Attack run.
    void startScoreAttack();
    // Puts the running game into the boss phase of the given stage, with the hero and the
    // regular enemy out of harm's way.
    void enterBossPhase (int stage);

    // Advances both clocks by stepMs, then runs one game tick; repeated count times.
    void tickEvery (double stepMs, int count = 1);

    // Window pixel of a position given as fractions of the window.
    juce::Point<int> pixel (float x, float y) const;

    ScriptedGameEnvironment env;
    GameModel game;
};
