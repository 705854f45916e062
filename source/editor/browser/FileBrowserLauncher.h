#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Shows a folder in the platform's file browser. On Linux it starts xdg-open found on PATH
// with the folder as its one argument, never through a shell, so no character of the path
// can become part of a command. Keeps the last started process so that it can be reaped.
class FileBrowserLauncher
{
public:
    FileBrowserLauncher();
    ~FileBrowserLauncher();

    // False when nothing could be started.
    bool openFolder (const juce::File& folder);

    // The program that openFolder starts on this system, or an invalid File when there is
    // none on PATH (Linux only; other platforms use the system's own reveal call).
    static juce::File findOpener();

private:
    std::unique_ptr<juce::ChildProcess> lastProcess;

    JUCE_DECLARE_NON_COPYABLE (FileBrowserLauncher)
};
