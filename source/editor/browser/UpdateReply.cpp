/*
 * Turns the body of an update reply into an outcome and, for a later version, the texts to show
 * and open. The body passes a nesting check, then the JSON parser, then the version comparison,
 * and each stage that fails returns the reply as it stands at that point. Nothing is kept between
 * calls.
 */
#include "editor/browser/UpdateReply.h"

namespace ferrovane::update
{
namespace
{
// The suffix is cut before the digits are picked out, or its digits would join the last piece:
// "v1.2.0-beta3" gives "1.2.0", not "1.2.03".
juce::String normaliseVersion (juce::String text)
{
    text = text.trim();

    const int v = text.indexOfAnyOf ("vV");
    if (v >= 0)
        text = text.substring (v + 1);

    text = text.upToFirstOccurrenceOf ("-", false, false);
    text = text.upToFirstOccurrenceOf ("_", false, false);
    return text.retainCharacters ("0123456789.");
}

// A piece of digits without its leading zeros ("" stands for 0).
juce::String significantDigits (const juce::String& piece)
{
    int first = 0;
    while (first < piece.length() && piece[first] == '0')
        ++first;
    return piece.substring (first);
}

// Compares two pieces of digits as whole numbers, however long: -1, 0 or 1.
int comparePieces (const juce::String& a, const juce::String& b)
{
    const auto x = significantDigits (a);
    const auto y = significantDigits (b);
    // Without leading zeros the longer piece is the larger number, and pieces of equal length sort
    // as text just as they do as numbers. "010" against "9" becomes "10" against "9", and two
    // digits beat one. No integer conversion means no overflow.
    if (x.length() != y.length())
        return x.length() < y.length() ? -1 : 1;
    const int c = x.compare (y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Our documents are flat objects. A deeper nesting would only make the recursive JSON
// reader use up the stack, so such a body is refused before it is parsed.
constexpr int maxNestingDepth = 32;

bool nestsTooDeeply (const juce::String& body)
{
    int depth = 0;
    bool inString = false, escaped = false;

    for (auto p = body.getCharPointer(); ! p.isEmpty(); ++p)
    {
        // Brackets inside a quoted string do not count, and an escaped quote does not end the
        // string. The 33rd open bracket refuses the body.
        const auto c = *p;
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > maxNestingDepth)
                return true;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}
} // namespace

bool isRemoteVersionNewer (juce::String remote, juce::String local)
{
    remote = normaliseVersion (remote);
    local = normaliseVersion (local);
    if (remote.isEmpty() || local.isEmpty())
        return false;

    juce::StringArray remotePieces, localPieces;
    remotePieces.addTokens (remote, ".", {});
    localPieces.addTokens (local, ".", {});

    const int count = juce::jmax (remotePieces.size(), localPieces.size());
    for (int i = 0; i < count; ++i)
    {
        // Indexing past the end of a StringArray gives an empty string, which compares as 0. So
        // "1.2.0" is not newer than "1.2", while "1.10" is newer than "1.9" because 10 is compared
        // with 9.
        const int c = comparePieces (remotePieces[i], localPieces[i]);
        if (c != 0)
            return c > 0;
    }
    return false;
}

juce::String displayVersion (const juce::String& remote)
{
    const auto trimmed = remote.trim();
    if (trimmed.startsWithChar ('v') || trimmed.startsWithChar ('V'))
        return trimmed.substring (1);
    return trimmed;
}

UpdateReply interpretUpdateReply (const juce::String& body, const juce::String& localVersion)
{
    UpdateReply reply;
    if (body.isEmpty() || nestsTooDeeply (body))
        return reply;

    const auto document = juce::JSON::parse (body);
    // The pointer belongs to document, which has to stay alive while object is read.
    auto* object = document.getDynamicObject();
    if (object == nullptr || document.isArray())
        return reply;

    const auto remote = object->getProperty ("latest_version").toString().trim();
    if (remote.isEmpty())
        return reply;

    // A text that leaves no digits or points on either side is never newer, so it ends here too,
    // with the address fields left empty.
    if (! isRemoteVersionNewer (remote, localVersion))
    {
        reply.outcome = UpdateReply::Outcome::upToDate;
        return reply;
    }

    reply.outcome = UpdateReply::Outcome::newer;
    reply.version = displayVersion (remote);
    reply.downloadUrl = object->getProperty ("download_url").toString().trim();
    reply.releaseNotesUrl = object->getProperty ("release_notes_url").toString().trim();
    return reply;
}
} // namespace ferrovane::update
