#include "editor/browser/FileBrowserLauncher.h"

#include <unistd.h>

FileBrowserLauncher::FileBrowserLauncher() = default;

FileBrowserLauncher::~FileBrowserLauncher()
{
    if (lastProcess != nullptr)
        lastProcess->isRunning(); // reaps it when it has ended
}

juce::File FileBrowserLauncher::findOpener()
{
   #if JUCE_LINUX || JUCE_BSD
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");

    for (const auto& dir : juce::StringArray::fromTokens (path, ":", {}))
    {
        if (! juce::File::isAbsolutePath (dir))
            continue; // a relative PATH entry would depend on the host's working folder

        const auto candidate = juce::File (dir).getChildFile ("xdg-open");
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
   #endif

    return {};
}

bool FileBrowserLauncher::openFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    const auto opener = findOpener();
    if (opener == juce::File())
        return false;

    if (lastProcess != nullptr)
        lastProcess->isRunning(); // reaps the previous one when it has ended

    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (juce::StringArray { opener.getFullPathName(), folder.getFullPathName() }, 0))
        return false;

    lastProcess = std::move (process);
    return true;
   #else
    folder.revealToUser();
    return true;
   #endif
}
