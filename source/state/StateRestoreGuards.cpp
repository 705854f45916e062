#include "StateRestoreGuards.h"

#include "StrictUtf8.h"
#include "state/ParameterIds.h"
#include "state/StateKeys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace ferrovane
{
namespace
{
// JUCE's XML parser is lenient with malformed text and not safe with it: it recurses once
// per level of nesting (a few hundred thousand nested elements overflow the stack), loops
// for ever on some misplaced markup (a processing instruction before text, a '<' inside an
// attribute value), and keeps both copies of a repeated attribute (the parameter would run
// with the first and every later save write the last). So a saved state reaches it only
// when it is well-formed XML of the plain kind JUCE writes: an optional declaration first,
// then one root element; elements nested at most maxDepth deep with quoted attributes, each
// name once per element; text and attribute values with character references only; no
// comments, CDATA, DOCTYPE or other processing instructions. Reads text up to its length or
// its first zero byte (where the parser stops too); linear in the length, no recursion.
class PlainXmlChecker
{
public:
    PlainXmlChecker (const char* textToCheck, size_t length, int maxDepthToAllow)
        : text (textToCheck), end (length), maxDepth (maxDepthToAllow)
    {
        for (size_t i = 0; i < end; ++i)
            if (text[i] == 0)
                end = i;
    }

    bool isWellFormed()
    {
        if (startsWith ("<?xml"))
        {
            const auto close = find ("?>", pos);
            if (close == npos || contains ('<', pos + 1, close))
                return false;
            pos = close + 2;
        }

        skipSpace();
        if (! element())
            return false;
        skipSpace();
        return pos == end;
    }

private:
    static constexpr size_t npos = (size_t) -1;
    static constexpr int maxTrackedDepth = 64;

    struct Range
    {
        size_t start = 0, length = 0;
    };

    // One element and everything inside it, iteratively.
    bool element()
    {
        Range open[maxTrackedDepth];
        int depth = 0;

        for (;;)
        {
            if (at ('<') && peek (1) == '/')
            {
                if (depth == 0)
                    return false;
                pos += 2;
                Range closing;
                if (! name (closing) || ! sameName (closing, open[depth - 1]))
                    return false;
                skipSpace();
                if (! at ('>'))
                    return false;
                ++pos;
                if (--depth == 0)
                    return true;
            }
            else if (at ('<'))
            {
                ++pos;
                Range tag;
                bool selfClosing = false;
                if (! name (tag) || ! attributes (selfClosing))
                    return false;
                if (! selfClosing)
                {
                    if (depth >= maxDepth || depth >= maxTrackedDepth)
                        return false;
                    open[depth++] = tag;
                }
                else if (depth == 0)
                {
                    return true;
                }
            }
            else if (depth == 0 || pos >= end)
            {
                return false;
            }
            else if (! characters ('<'))
            {
                return false;
            }
        }
    }

    // After an element's name: attributes up to '>' or '/>'.
    bool attributes (bool& selfClosing)
    {
        Range seen[32];
        int count = 0;

        for (;;)
        {
            const bool spaced = skipSpace();
            if (at ('>') || (at ('/') && peek (1) == '>'))
            {
                selfClosing = at ('/');
                pos += selfClosing ? 2 : 1;
                return true;
            }

            Range attribute;
            if (! spaced || ! name (attribute) || count >= 32)
                return false;
            for (int i = 0; i < count; ++i)
                if (sameName (attribute, seen[i]))
                    return false;
            seen[count++] = attribute;

            skipSpace();
            if (! at ('='))
                return false;
            ++pos;
            skipSpace();
            if (! at ('"') && ! at ('\''))
                return false;
            const char quote = text[pos++];
            if (! characters (quote) || ! at (quote))
                return false;
            ++pos;
        }
    }

    // Character data up to the stop character: no '<', and '&' only in references.
    bool characters (char stop)
    {
        while (pos < end && text[pos] != stop)
        {
            if (text[pos] == '<')
                return false;
            if (text[pos] != '&')
                ++pos;
            else if (! reference())
                return false;
        }
        return true;
    }

    // &name; or &#digits; or &#xhex;
    bool reference()
    {
        size_t i = pos + 1;
        if (i < end && text[i] == '#')
        {
            ++i;
            const bool hex = i < end && text[i] == 'x';
            i += hex ? 1 : 0;
            const size_t digits = i;
            while (i < end && (hex ? std::isxdigit ((unsigned char) text[i]) : std::isdigit ((unsigned char) text[i])) && i - digits < 8)
                ++i;
            if (i == digits)
                return false;
        }
        else
        {
            const size_t letters = i;
            while (i < end && std::isalnum ((unsigned char) text[i]) && i - letters < 16)
                ++i;
            if (i == letters)
                return false;
        }

        if (i >= end || text[i] != ';')
            return false;
        pos = i + 1;
        return true;
    }

    bool name (Range& range)
    {
        range.start = pos;
        while (pos < end && isNameChar (text[pos], pos == range.start))
            ++pos;
        range.length = pos - range.start;
        return range.length > 0;
    }

    static bool isNameChar (char c, bool first)
    {
        const auto u = (unsigned char) c;
        if (u >= 0x80 || std::isalpha (u) || c == '_' || c == ':')
            return true;
        return ! first && (std::isdigit (u) || c == '-' || c == '.');
    }

    bool sameName (const Range& a, const Range& b) const
    {
        return a.length == b.length && std::equal (text + a.start, text + a.start + a.length, text + b.start);
    }

    bool skipSpace()
    {
        const size_t start = pos;
        while (pos < end && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
        return pos > start;
    }

    bool at (char c) const { return pos < end && text[pos] == c; }
    char peek (size_t offset) const { return pos + offset < end ? text[pos + offset] : 0; }

    bool startsWith (const char* prefix) const
    {
        for (size_t i = 0; prefix[i] != 0; ++i)
            if (pos + i >= end || text[pos + i] != prefix[i])
                return false;
        return true;
    }

    size_t find (const char* what, size_t from) const
    {
        for (size_t i = from; i < end; ++i)
        {
            size_t k = 0;
            while (what[k] != 0 && i + k < end && text[i + k] == what[k])
                ++k;
            if (what[k] == 0)
                return i;
        }
        return npos;
    }

    bool contains (char c, size_t from, size_t to) const
    {
        return std::find (text + from, text + to, c) != text + to;
    }

    const char* text;
    size_t end;
    const int maxDepth;
    size_t pos = 0;
};
} // namespace

bool isSafeToParse (const void* blob, int sizeInBytes)
{
    if (blob == nullptr || sizeInBytes <= 8)
        return false;

    const auto* bytes = static_cast<const char*> (blob);
    const int statedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    const int textLength = juce::jmin (sizeInBytes - 8, statedLength);
    if (textLength <= 0)
        return true; // no text: nothing is parsed

    return isSafeXmlText (bytes + 8, (size_t) textLength);
}

bool isSafeXmlText (const char* text, size_t length)
{
    if (text == nullptr || length > (size_t) std::numeric_limits<int>::max())
        return false;

    // The parser stops at the first zero byte, so the text ends there. JUCE's own UTF-8 check
    // lets malformed sequences through (a lead byte before a plain character, overlong forms),
    // which the parser would then read past or keep, and which a later save would write out
    // as text that no longer loads: only strictly valid UTF-8 goes on.
    const auto* zero = std::find (text, text + length, '\0');
    const auto textLength = (size_t) (zero - text);

    return isStrictUtf8 (text, textLength) && PlainXmlChecker (text, textLength, 8).isWellFormed();
}

bool isPlainFiniteNumber (const juce::String& text)
{
    constexpr int maxLength = 64, maxExponentDigits = 4;
    if (text.isEmpty() || text.length() > maxLength)
        return false;

    auto p = text.getCharPointer();
    const auto digitsFrom = [&p]
    {
        int count = 0;
        while (*p >= '0' && *p <= '9')
        {
            ++p;
            ++count;
        }
        return count;
    };

    if (*p == '+' || *p == '-')
        ++p;
    int mantissaDigits = digitsFrom();
    if (*p == '.')
    {
        ++p;
        mantissaDigits += digitsFrom();
    }
    if (mantissaDigits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        const int exponentDigits = digitsFrom();
        if (exponentDigits == 0 || exponentDigits > maxExponentDigits)
            return false;
    }

    return p.isEmpty() && std::isfinite (text.getDoubleValue());
}

namespace
{
bool isPlainSmallInteger (const juce::String& text)
{
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    return digits.isNotEmpty() && digits.length() <= 9 && digits.containsOnly ("0123456789");
}
} // namespace

juce::ValueTree rebuildKnownState (const juce::ValueTree& restored, const juce::AudioProcessorValueTreeState& parameters,
                                   const juce::StringArray& parameterIds)
{
    static const juce::Identifier presetName (StateKeys::presetName), presetCategory (StateKeys::presetCategory);
    static const juce::Identifier paramType (StateKeys::parameterType), id (StateKeys::parameterId), value (StateKeys::parameterValue);

    // The type is the constant, not read from the live tree, which a restore on another
    // thread may be swapping.
    juce::ValueTree clean (ParamIds::stateType);

    // In the order the state had them, so that a state saved by the plug-in saves again
    // byte for byte.
    for (int i = 0; i < restored.getNumProperties(); ++i)
    {
        const auto name = restored.getPropertyName (i);
        const auto text = restored.getProperty (name).toString();
        if (name == presetName || (name == presetCategory && isPlainSmallInteger (text)))
            clean.setProperty (name, text, nullptr);
    }

    // The last child carrying each known ID, kept in its place.
    std::vector<int> lastChildFor ((size_t) parameterIds.size(), -1);
    for (int i = 0; i < restored.getNumChildren(); ++i)
    {
        const auto index = parameterIds.indexOf (restored.getChild (i).getProperty (id).toString());
        if (index >= 0)
            lastChildFor[(size_t) index] = i;
    }
    std::sort (lastChildFor.begin(), lastChildFor.end());

    for (const auto childIndex : lastChildFor)
    {
        if (childIndex < 0)
            continue;

        const auto source = restored.getChild (childIndex);
        const auto parameterId = source.getProperty (id).toString();
        juce::ValueTree param (paramType);
        param.setProperty (id, parameterId, nullptr);
        const auto text = source.getProperty (value).toString();
        if (source.hasProperty (value) && isPlainFiniteNumber (text))
            param.setProperty (value, text, nullptr);
        else if (const auto* parameter = parameters.getParameter (parameterId))
            param.setProperty (value, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
        clean.appendChild (param, nullptr);
    }

    return clean;
}
} // namespace ferrovane
