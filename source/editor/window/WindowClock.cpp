/*
 * Reads the replacement clock if one is set, else JUCE's counters; the 64-bit cast lets large
 * replacement values wrap to 32 bits.
 */
#include "editor/window/WindowClock.h"

double WindowClock::nowMs() const
{
    return replacement != nullptr ? replacement() : juce::Time::getMillisecondCounterHiRes();
}

juce::uint32 WindowClock::counterMs() const
{
    if (replacement != nullptr)
        return (juce::uint32) (juce::int64) replacement();
    return juce::Time::getMillisecondCounter();
}
