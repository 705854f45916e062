/*
 * Turns a wanted family and design height into a font that can be drawn on this system. makeFont
 * asks resolveFamily for an installed family, then multiplies the height by heightCorrection,
 * which compares the designed family's cap height with one measured from the resolved font. Both
 * answers are kept in one shared FontCache under its lock, keyed by the wanted name. hasGlyphsFor
 * stands apart and reads the typeface directly.
 */
#include "FontResolver.h"

#include <map>
#include <utility>

namespace
{
struct DesignFamily
{
    const char* name;
    // Cap height over ascent + descent of the family as designed (its own font tables):
    // Helvetica Neue 714 / (952 + 213), Helvetica 717 / (770 + 230), Arial 1467 / (1854 + 434).
    float capHeightRatio;
    // Families with the same glyph shapes and advance widths, best first.
    std::initializer_list<const char*> standIns;
};

const DesignFamily designFamilies[] {
    { "Helvetica Neue", 714.0f / 1165.0f, { "Nimbus Sans", "Nimbus Sans L", "Helvetica", "Liberation Sans", "Arimo" } },
    { "Helvetica", 717.0f / 1000.0f, { "Nimbus Sans", "Nimbus Sans L", "Liberation Sans", "Arimo" } },
    { "Arial", 1467.0f / 2288.0f, { "Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L" } },
};

// The table lives as long as the program, so the returned pointer stays valid. Null means that the
// family's proportions are unknown.
const DesignFamily* findDesignFamily (const juce::String& name)
{
    for (const auto& family : designFamilies)
        if (name.equalsIgnoreCase (family.name))
            return &family;
    return nullptr;
}

struct FontCache
{
    juce::CriticalSection lock;
    juce::StringArray installed;
    bool scanned = false;
    std::map<juce::String, juce::String> resolved;
    std::map<juce::String, float> correction;

    // Call with the lock held, since the first call fills the list. The flag, not the list's size,
    // records the scan, so an empty result is not scanned again; fonts installed later go
    // unnoticed.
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

juce::String resolveUncached (FontCache& c, const juce::String& wanted)
{
    const auto& defaultSans = juce::Font::getDefaultSansSerifFontName();
    // An empty name or the default itself is settled here without a scan of the installed fonts.
    if (wanted.isEmpty() || wanted == defaultSans)
        return defaultSans;

    if (c.isInstalled (wanted))
        return wanted;

    if (const auto* family = findDesignFamily (wanted))
        for (const auto* candidate : family->standIns)
            if (c.isInstalled (candidate))
                return candidate;

    return defaultSans;
}

juce::Font plainFont (const juce::String& family, float height, int styleFlags)
{
    return juce::Font (juce::FontOptions (family, height, styleFlags));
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

float FontResolver::capHeightRatio (const juce::Font& font)
{
    // "H" stands on the baseline with a flat top and no overshoot, so the height of its outline is
    // the cap height. A font that yields no outline gives 0, which heightCorrection turns into a
    // factor of 1.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);

    const float height = font.getHeight();
    const float cap = outline.getBounds().getHeight();
    return (height > 0.0f && cap > 0.0f) ? cap / height : 0.0f;
}

float FontResolver::heightCorrection (const juce::String& wantedFamily)
{
    const auto resolved = resolveFamily (wantedFamily);
    const auto* design = findDesignFamily (wantedFamily);
    if (design == nullptr || resolved == wantedFamily)
        return 1.0f;

    // resolveFamily has taken and released the lock by now; it is taken again here for the
    // correction map, and held while a missing factor is measured.
    auto& c = cache();
    const juce::ScopedLock sl (c.lock);

    auto known = c.correction.find (wantedFamily);
    if (known == c.correction.end())
    {
        // Measured large so that hinting and rounding do not enter.
        const float measured = capHeightRatio (plainFont (resolved, 1000.0f, juce::Font::plain));
        const float factor = measured > 0.0f ? design->capHeightRatio / measured : 1.0f;
        known = c.correction.emplace (wantedFamily, factor).first;
    }
    return known->second;
}

juce::Font FontResolver::makeFont (const juce::String& wantedFamily, float designHeight, int styleFlags)
{
    return plainFont (resolveFamily (wantedFamily), designHeight * heightCorrection (wantedFamily), styleFlags);
}

juce::Font FontResolver::makeFontForText (const juce::String& wantedFamily, float designHeight,
                                          int styleFlags, const juce::String&)
{
    return makeFont (wantedFamily, designHeight, styleFlags);
}

bool FontResolver::hasGlyphsFor (const juce::Font& font, const juce::String& text)
{
    auto typeface = font.getTypefacePtr();
    if (typeface == nullptr)
        return false;

    // getAndAdvance steps over one whole code point, so the loop has no increment of its own.
    // Empty or blank text needs no glyph and gives true.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto ch = p.getAndAdvance();
        if (juce::CharacterFunctions::isWhitespace (ch) || ch < 0x20)
            continue;

        // The typeface's own character map, not a fallback font's.
        const auto glyph = typeface->getNominalGlyphForCodepoint (ch);
        // Glyph 0 is the font's "missing character" shape, so it counts as no glyph.
        if (! glyph.has_value() || *glyph == 0)
            return false;
    }
    return true;
}
