#pragma once

#include <juce_core/juce_core.h>

// What an update document says, worked out without any network or window: the version
// comparison and the reading of the reply body. Pure functions, usable on any thread.
namespace ferrovane::update
{
// True when remote names a later version than local. Each text is trimmed; when it holds a
// "v" or "V", only what follows the first one is kept; it is cut before the first "-" and
// the first "_"; then only digits and points are kept. Empty results are never newer. The
// pieces between points are compared in order as whole numbers of any length (an empty or
// missing piece is 0); the first piece that differs decides.
bool isRemoteVersionNewer (juce::String remote, juce::String local);

// The version text as the window shows it: trimmed, one leading "v" or "V" removed.
juce::String displayVersion (const juce::String& remote);

struct UpdateReply
{
    enum class Outcome
    {
        failed,   // nothing usable: empty body, not a JSON object, no "latest_version"
        upToDate, // the document names this version or an older one
        newer     // the document names a later version
    };

    Outcome outcome = Outcome::failed;
    juce::String version;         // "latest_version" as shown (displayVersion), when newer
    juce::String downloadUrl;     // "download_url", trimmed, when newer
    juce::String releaseNotesUrl; // "release_notes_url", trimmed, when newer
};

// Reads the body of a reply. A body that is empty, is not a JSON object (a captive portal's
// HTML page, plain text, a number), nests deeper than a document of ours ever does, or has
// a missing or empty "latest_version" is a failed check.
UpdateReply interpretUpdateReply (const juce::String& body, const juce::String& localVersion);
} // namespace ferrovane::update
