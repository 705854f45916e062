/*
 * Maps requested font families to installed ones and tests whether a typeface can draw a given
 * text. The functions share one process-wide cache of installed names, resolved families and glyph
 * checks, and touch it only under its lock. makeFontForText() ties the two halves together: it
 * builds the resolved font, tests the text against it and, on failure, builds the font from
 * symbolFamily() instead.
 */
#include "FontResolver.h"

#include <map>
#include <utility>

namespace
{
// The candidates are tried in order, so the first installed one wins.
struct StandIn
{
    const char* wanted;
    std::initializer_list<const char*> candidates;
};

// Metric-compatible families, best first.
const StandIn standIns[] {
    { "Helvetica Neue", { "Nimbus Sans", "Nimbus Sans L", "Helvetica", "Liberation Sans", "Arimo" } },
    { "Helvetica", { "Nimbus Sans", "Nimbus Sans L", "Liberation Sans", "Arimo" } },
    { "Arial", { "Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L" } },
};

constexpr const char* symbolCandidates[] { "DejaVu Sans", "Noto Sans Symbols", "Noto Sans Symbols 2" };

// The lock must be held around any use of the other members; isInstalled() does not take it
// itself. Nothing is ever dropped, so a font installed while the program runs goes unnoticed.
struct FontCache
{
    juce::CriticalSection lock;
    juce::StringArray installed;
    bool scanned = false;
    std::map<juce::String, juce::String> resolved;
    std::map<std::pair<juce::String, juce::juce_wchar>, bool> glyphPresent;

    // A separate flag marks the scan as done, so even an empty list is not fetched again. The name
    // comparison is case-sensitive, unlike the one against standIns.
    bool isInstalled (const juce::String& family)
    {
        if (! scanned)
        {
            installed = juce::Font::findAllTypefaceNames();
            scanned = true;
        }
        return installed.contains (family);
    }
};

FontCache& cache()
{
    static FontCache instance;
    return instance;
}

// Call with the cache's lock held. The default sans name is JUCE's placeholder, not a real family,
// so it is handled before the installed list is searched. Example: "Helvetica Neue" with only
// Arimo installed fails the direct check, passes four missing candidates and returns "Arimo".
juce::String resolveUncached (FontCache& c, const juce::String& wanted)
{
    const auto& defaultSans = juce::Font::getDefaultSansSerifFontName();
    if (wanted.isEmpty() || wanted == defaultSans)
        return defaultSans;

    if (c.isInstalled (wanted))
        return wanted;

    for (const auto& standIn : standIns)
        if (wanted.equalsIgnoreCase (standIn.wanted))
            for (const auto* candidate : standIn.candidates)
                if (c.isInstalled (candidate))
                    return candidate;

    return defaultSans;
}

// Height is left out, so all sizes of a typeface share their glyph results. The line break keeps
// name and style from running together into an ambiguous key.
juce::String typefaceKey (const juce::Typeface& typeface)
{
    return typeface.getName() + "\n" + typeface.getStyle();
}
} // namespace

juce::String FontResolver::resolveFamily (const juce::String& wantedFamily)
{
    auto& c = cache();
    const juce::ScopedLock sl (c.lock);

    const auto found = c.resolved.find (wantedFamily);
    if (found != c.resolved.end())
        return found->second;

    const auto family = resolveUncached (c, wantedFamily);
    c.resolved.emplace (wantedFamily, family);
    return family;
}

juce::Font FontResolver::makeFont (const juce::String& wantedFamily, float height, int styleFlags)
{
    return juce::Font (juce::FontOptions (resolveFamily (wantedFamily), height, styleFlags));
}

// One missing character switches the whole text to the symbol family, so a text is never split
// between two fonts. The symbol font itself is not tested.
juce::Font FontResolver::makeFontForText (const juce::String& wantedFamily, float height,
                                          int styleFlags, const juce::String& text)
{
    auto font = makeFont (wantedFamily, height, styleFlags);
    if (hasGlyphsFor (font, text))
        return font;

    return juce::Font (juce::FontOptions (symbolFamily(), height, styleFlags));
}

bool FontResolver::hasGlyphsFor (const juce::Font& font, const juce::String& text)
{
    auto typeface = font.getTypefacePtr();
    // Without a typeface the answer is no, which sends makeFontForText() to the symbol family.
    if (typeface == nullptr)
        return false;

    auto& c = cache();
    const juce::ScopedLock sl (c.lock);
    const auto key = typefaceKey (*typeface);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto ch = p.getAndAdvance();
        // Blanks and control characters need no visible glyph. A text made only of these, or an
        // empty one, therefore passes.
        if (juce::CharacterFunctions::isWhitespace (ch) || ch < 0x20)
            continue;

        const auto entry = std::make_pair (key, ch);
        auto known = c.glyphPresent.find (entry);
        if (known == c.glyphPresent.end())
        {
            // The typeface's own character map, not a fallback font's.
            const auto glyph = typeface->getNominalGlyphForCodepoint (ch);
            // Glyph 0 is the font's missing-glyph box, so it counts as absent.
            const bool present = glyph.has_value() && *glyph != 0;
            // Failures are stored too, so a missing character is looked up only once per typeface.
            known = c.glyphPresent.emplace (entry, present).first;
        }

        if (! known->second)
            return false;
    }

    return true;
}

juce::String FontResolver::symbolFamily()
{
    auto& c = cache();
    {
        const juce::ScopedLock sl (c.lock);
        for (const auto* candidate : symbolCandidates)
            if (c.isInstalled (candidate))
                return candidate;
    }
    return juce::Font::getDefaultSansSerifFontName();
}
