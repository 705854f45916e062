/*
 * Catches browser starts by writing a small shell script into a temporary folder that leads the
 * PATH; each start appends its arguments and a closing END line to a log, from which nextStart()
 * takes one start at a time.
 */
#include "update/StandInBrowser.h"

#include <cstdlib>

StandInBrowser::StandInBrowser()
    : dir (juce::File::createTempFile ("browser")), log (dir.getChildFile ("starts.txt"))
{
    dir.createDirectory();
    const auto script = dir.getChildFile ("xdg-open");
    const auto logPath = log.getFullPathName();
    script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + logPath
                                + "'; done\nprintf 'END\\n' >> '" + logPath + "'\n",
                            false, false, "\n");
    script.setExecutePermission (true);

    oldPath = std::getenv ("PATH");
    // The old PATH stays behind the new folder, so other commands are still found.
    setenv ("PATH", (dir.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
}

StandInBrowser::~StandInBrowser()
{
    setenv ("PATH", oldPath.toRawUTF8(), 1);
    dir.deleteRecursively();
}

juce::StringArray StandInBrowser::nextStart()
{
    // Bounded only so that a browser that never starts ends the test (at 20 s or later).
    for (int i = 0; i < 2000 && ! log.loadFileAsString().contains ("END\n"); ++i)
        juce::Thread::sleep (10);

    const auto text = log.loadFileAsString();
    juce::StringArray lines;
    lines.addLines (text.upToFirstOccurrenceOf ("END\n", false, false).trimEnd());
    // Only the start just read is removed; later ones stay for the next call.
    log.replaceWithText (text.fromFirstOccurrenceOf ("END\n", false, false));
    return lines;
}
