/*
 * Answers the game's requests for time, random numbers, window facts, settings, sprites and
 * repaints by passing each one on to the editor, its timer or JUCE. The object holds just two
 * references, so the editor and its timer must outlive it.
 */
#include "editor/game/EditorGameEnvironment.h"

#include "editor/EmbeddedImages.h"
#include "editor/PluginEditor.h"

EditorGameEnvironment::EditorGameEnvironment (FerrovaneAudioProcessorEditor& e, juce::Timer& editorTimer)
    : editor (e), timer (editorTimer)
{
}

// The cast goes through int64 so that a large clock value wraps modulo 2^32; converting such a
// double straight to uint32 is undefined.
juce::uint32 EditorGameEnvironment::millisecondCounter()
{
    // A clock set on the editor (tests, benchmarks) drives both of the game's clocks.
    if (editor.highResolutionMsClock != nullptr)
        return (juce::uint32) (juce::int64) editor.highResolutionMsClock();
    return juce::Time::getMillisecondCounter();
}

double EditorGameEnvironment::highResolutionMs()
{
    return editor.nowMs();
}

float EditorGameEnvironment::nextRandomFloat()
{
    return juce::Random::getSystemRandom().nextFloat();
}

int EditorGameEnvironment::nextRandomInt (int maxExclusive)
{
    return juce::Random::getSystemRandom().nextInt (maxExclusive);
}

bool EditorGameEnvironment::nextRandomBool()
{
    return juce::Random::getSystemRandom().nextBool();
}

int EditorGameEnvironment::windowWidth()
{
    return editor.getWidth();
}

int EditorGameEnvironment::windowHeight()
{
    return editor.getHeight();
}

juce::NamedValueSet& EditorGameEnvironment::windowProperties()
{
    return editor.getProperties();
}

juce::PropertiesFile* EditorGameEnvironment::settingsFile()
{
    // Runs before each read of uiSettings; the caller gets a plain pointer and does not own the
    // file.
    editor.initUiSizeProps();
    return editor.uiSettings.get();
}

juce::Image EditorGameEnvironment::loadSprite (const char* resourceName)
{
    return loadFromBinaryName (resourceName);
}

// Uses the UI loop's two periods: 1000 / 120 gives 8 ms in whole milliseconds, against 50.
void EditorGameEnvironment::setFastTimer (bool fast)
{
    if (fast)
        timer.startTimerHz (120);
    else
        timer.startTimer (50);
}

void EditorGameEnvironment::repaintWindow()
{
    editor.repaintGameFrame();
}
