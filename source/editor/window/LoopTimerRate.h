#pragma once

#include <juce_events/juce_events.h>

// The window's timer runs the UI loop every 50 ms on the face and at 120 Hz while the hidden
// game runs; the loop and the game's seat both set it.
namespace loopTimer
{
inline constexpr int faceTickMs = 50;
inline constexpr int gameTickHz = 120;

inline void setRate (juce::Timer& windowTimer, bool gameMode)
{
    if (gameMode)
        windowTimer.startTimerHz (gameTickHz);
    else
        windowTimer.startTimer (faceTickMs);
}
} // namespace loopTimer
