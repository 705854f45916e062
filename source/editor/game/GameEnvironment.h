#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

// Everything the hidden game needs from the window it runs in: clocks, the random source,
// the window size, the window's property set, the settings file, sprites, the timer and
// repaints. The window supplies the real ones (editor/window/GameSeat.h); tests supply their
// own clocks and a scripted random source, so the game runs without any display.
class GameEnvironment
{
public:
    virtual ~GameEnvironment() = default;

    // juce::Time::getMillisecondCounter(): the game's "now".
    virtual juce::uint32 millisecondCounter() = 0;
    // juce::Time::getMillisecondCounterHiRes(): frame clock, weaving and boss paths.
    virtual double highResolutionMs() = 0;

    // The shared random source: a float in [0, 1), an int in [0, maxExclusive), a bool.
    virtual float nextRandomFloat() = 0;
    virtual int nextRandomInt (int maxExclusive) = 0;
    virtual bool nextRandomBool() = 0;

    // The window's size in pixels.
    virtual int windowWidth() = 0;
    virtual int windowHeight() = 0;

    // The window's property set, where the face and the drawing read the game's shared keys.
    virtual juce::NamedValueSet& windowProperties() = 0;

    // The per-user settings file, created when it does not exist yet; null when it cannot be.
    virtual juce::PropertiesFile* settingsFile() = 0;

    // A sprite picture from the embedded resources; null when missing.
    virtual juce::Image loadSprite (const char* resourceName) = 0;

    // Switches the window's timer between the game's 8 ms period and the face's 50 ms.
    virtual void setFastTimer (bool fast) = 0;

    // Repaints the whole window.
    virtual void repaintWindow() = 0;
};
