#pragma once

#include <juce_core/juce_core.h>

// A stand-in "xdg-open" put first on the PATH for the life of the object: it records the
// arguments it is started with, one per line, so that a test sees exactly what the browser
// would have been given. The PATH and the folder are restored and removed afterwards.
class StandInBrowser
{
public:
    StandInBrowser();
    ~StandInBrowser();

    // Waits (at most 2 s) for the next start and returns its arguments; empty when none came.
    juce::StringArray nextStart();

    juce::File folder() const { return dir; }

private:
    juce::File dir, log;
    juce::String oldPath;
};
