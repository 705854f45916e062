#pragma once

#include <juce_core/juce_core.h>

// Shows a folder in the platform's file browser. On Linux it starts xdg-open found on PATH
// with the folder as its one argument, never through a shell, so no character of the path
// can become part of a command; the process is started detached (editor/browser/
// DetachedLaunch.h), so none is left behind.
class FileBrowserLauncher
{
public:
    // False when nothing could be started.
    bool openFolder (const juce::File& folder);

    // The program that openFolder starts on this system, or an invalid File when there is
    // none on PATH (Linux only; other platforms use the system's own reveal call).
    static juce::File findOpener();
};
