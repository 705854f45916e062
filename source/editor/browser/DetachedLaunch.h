#pragma once

#include <juce_core/juce_core.h>

// Starting a desktop program from the window (the file browser, the web browser) so that
// nothing of it is left behind in the host's process. On Linux the program is looked up on
// PATH (absolute entries only) and started without a shell, with its arguments as they are,
// through a short-lived go-between: the go-between starts the program and ends at once, the
// window's process waits for the go-between, and the program, no child of the host's, is
// waited for by the system when it ends. No zombie is left, however long the program runs.
namespace ferrovane::launch
{
// The program of that name on PATH, or an invalid File when there is none (Linux only).
juce::File findOnPath (const juce::String& name);

// Starts program with the arguments; true once the program is running (its own exec has
// succeeded), false when it is missing, not executable or could not be started.
bool startDetached (const juce::File& program, const juce::StringArray& arguments);
} // namespace ferrovane::launch
