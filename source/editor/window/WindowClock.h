#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The window's clock: the "now" that tap tempo, the UI loop, the pictures' settling, the
// hidden game and the face's moving warnings (the unlock cue, the MONO WARNING badge and the
// overload rings) read. It is the system's clocks unless a test or a benchmark sets its own,
// which then drives every one of them, so that what the window shows at a moment is fixed.
class WindowClock
{
public:
    // High-resolution milliseconds: juce::Time::getMillisecondCounterHiRes(), or the set clock.
    double nowMs() const;
    // The millisecond counter: juce::Time::getMillisecondCounter(), or the set clock's whole
    // milliseconds. The game's "now"; the unlock cue's end is one of its values.
    juce::uint32 counterMs() const;

    // A clock in high-resolution milliseconds that replaces the system's; none: the system's.
    std::function<double()> replacement;
};
