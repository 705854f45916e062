/*
 * Hands an existing folder to the desktop's file browser; when no opener is found, the invalid
 * File makes startDetached() return false.
 */
#include "editor/browser/FileBrowserLauncher.h"

#include "editor/browser/DetachedLaunch.h"

juce::File FileBrowserLauncher::findOpener()
{
    return ferrovane::launch::findOnPath ("xdg-open");
}

bool FileBrowserLauncher::openFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    return ferrovane::launch::startDetached (findOpener(), { folder.getFullPathName() });
   #else
    folder.revealToUser();
    return true;
   #endif
}
