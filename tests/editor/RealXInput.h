#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A user at the virtual display: the pointer moved, buttons pressed and keys typed through
// the XTEST extension, so that the X server delivers them to whichever window is under the
// pointer or has the focus, exactly as it delivers a person's. Between events the message
// loop runs through `pump` (the caller's, so that the window's own timer keeps running).
class RealXInput
{
public:
    explicit RealXInput (std::function<void (int milliseconds)> pumpMessages);
    ~RealXInput();

    RealXInput (const RealXInput&) = delete;
    RealXInput& operator= (const RealXInput&) = delete;

    bool ready() const noexcept { return display != nullptr; }

    // Points are in the window's own pixels; the component gives the screen position.
    void moveTo (juce::Component& window, juce::Point<int> local);
    void click (juce::Component& window, juce::Point<int> local);
    void doubleClick (juce::Component& window, juce::Point<int> local);
    // Button down at from, moved there in steps, released at to.
    void drag (juce::Component& window, juce::Point<int> from, juce::Point<int> to);
    // Button down at a point (and kept down until release()).
    void press (juce::Component& window, juce::Point<int> local);
    void release();
    // Button down at from, moved to `to` at once (when it differs), and released there once
    // at least holdMs have passed since the press: the X server stamps the release no
    // earlier, and a busy machine only makes the hold longer.
    void pressHoldRelease (juce::Component& window, juce::Point<int> from, juce::Point<int> to, int holdMs);

    // Press and release of one key (an X keysym, e.g. XK_Return), then of every character.
    void key (unsigned long keysym);
    void type (const juce::String& digitsAndLetters);

private:
    void button (bool down);

    void* display = nullptr;
    std::function<void (int)> pump;
};

// What the display shows in a window, read back from the X server (a null image when the
// window has no peer).
juce::Image readWindowPixels (juce::Component& window);

// What the screen shows over a window's area, other windows above it included (a null image
// when the window has no peer): what a user sees there.
juce::Image readScreenPixels (juce::Component& window);
