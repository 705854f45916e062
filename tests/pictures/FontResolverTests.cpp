#include "WidgetTestSupport.h"

#include "editor/pictures/FontResolver.h"
#include "engine/NoteValues.h"

namespace
{
// Height of the ink of a line of text drawn in the font.
juce::Rectangle<float> inkBounds (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline.getBounds();
}

juce::String symbol (juce::juce_wchar c) { return juce::String::charToString (c); }
} // namespace

// These expectations hold on the machines the plug-in is built and tested on, which have
// fonts-urw-base35, fonts-liberation2 and fonts-dejavu-core installed and neither
// "Helvetica Neue" nor "Arial".
TEST (FontResolver, FamiliesResolveToInstalledStandIns)
{
    const auto defaultSans = juce::Font::getDefaultSansSerifFontName();
    struct Case
    {
        juce::String wanted, expected;
    };
    const Case cases[] {
        { "Helvetica Neue", "Nimbus Sans" },
        { "Arial", "Liberation Sans" },
        { "DejaVu Sans", "DejaVu Sans" },     // installed families are used as they are
        { "Liberation Sans", "Liberation Sans" },
        { "No Such Family 123", defaultSans }, // unknown: the default sans-serif
        { "", defaultSans },
        { defaultSans, defaultSans },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (FontResolver::resolveFamily (c.wanted), c.expected) << c.wanted;
        EXPECT_EQ (FontResolver::resolveFamily (c.wanted), c.expected) << c.wanted << " (remembered)";
    }

    const auto font = FontResolver::makeFont ("Helvetica Neue", 26.0f, juce::Font::bold);
    EXPECT_EQ (font.getTypefaceName(), "Nimbus Sans");
    EXPECT_TRUE (font.isBold());
    EXPECT_EQ (font.getTypefacePtr()->getStyle(), "Bold") << "a real bold face, not a synthesised one";
}

// A design height means the cap height the designed family has at that height, whichever
// family stands in for it: "Helvetica Neue" 714 / 1165 of the height, "Arial" 1467 / 2288.
// Without the correction the OpenType "Nimbus Sans" draws capitals about 19 % too tall.
TEST (FontResolver, CapitalsAreAsTallAsTheDesignedFamilyDrawsThem)
{
    struct Case
    {
        const char* family;
        float capPerHeight;
    };
    const Case families[] { { "Helvetica Neue", 714.0f / 1165.0f }, { "Arial", 1467.0f / 2288.0f } };

    for (const auto& family : families)
    {
        for (const float height : { 13.0f, 26.0f, 52.0f, 104.0f })
        {
            for (const int style : { (int) juce::Font::plain, (int) juce::Font::bold })
            {
                const auto font = FontResolver::makeFont (family.family, height, style);
                EXPECT_NEAR (inkBounds (font, "H").getHeight(), height * family.capPerHeight, 0.015f * height)
                    << family.family << " at " << height << " style " << style;
            }
        }
    }

    // A family that is installed is taken at its word.
    EXPECT_FLOAT_EQ (FontResolver::makeFont ("DejaVu Sans", 40.0f).getHeight(), 40.0f);
    EXPECT_FLOAT_EQ (FontResolver::heightCorrection ("No Such Family 123"), 1.0f);
}

// The display's text box is the display (487 x 99 design px) less 18 px at each side and
// 12 px at top and bottom; its font is 52 px with a tracking of 4 % of the height. The
// longest text the display shows must fit it, as it does in the designed family.
TEST (FontResolver, TheLongestDisplayTextFitsTheDisplay)
{
    const float height = 52.0f;
    const float tracking = 0.04f * height;
    const auto font = FontResolver::makeFont ("Helvetica Neue", height);

    juce::String longest;
    for (int i = 0; i < ferrovane::numNoteValues; ++i)
    {
        const auto text = juce::String ("HOST ") + ferrovane::noteValueNames[i] + " 888.88";
        if (juce::GlyphArrangement::getStringWidth (font, text) > juce::GlyphArrangement::getStringWidth (font, longest))
            longest = text;
    }

    const float width = juce::GlyphArrangement::getStringWidth (font, longest) + tracking * (float) (longest.length() - 1);
    EXPECT_LE (width, 487.0f - 2.0f * 18.0f) << longest;
    EXPECT_LE (font.getAscent() + font.getDescent(), 99.0f - 2.0f * 12.0f);
}

// The face's text family has no gear and no undo/redo arrows; JUCE draws them from a
// fallback family, at a size that goes with the text.
TEST (FontResolver, SymbolsOfTheFaceAreDrawnThroughTheFallbackFamily)
{
    const juce::String gear = symbol (0x2699), undo = symbol (0x21B6), redo = symbol (0x21B7);
    const auto font = FontResolver::makeFontForText ("Helvetica Neue", 26.0f, juce::Font::plain, gear + undo + redo);
    EXPECT_EQ (font.getTypefaceName(), "Nimbus Sans") << "the symbols do not change the text's family";

    const float capHeight = inkBounds (font, "H").getHeight();
    juce::StringArray outlines;

    for (const auto& s : { gear, undo, redo })
    {
        EXPECT_FALSE (FontResolver::hasGlyphsFor (font, s)) << "the text family itself lacks it";

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, s, 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);

        ASSERT_FALSE (outline.isEmpty()) << "drawn as nothing";
        const auto ink = outline.getBounds();
        EXPECT_GT (ink.getHeight(), 0.5f * capHeight);
        EXPECT_LT (ink.getHeight(), 2.0f * capHeight);
        EXPECT_FALSE (outlines.contains (outline.toString())) << "each symbol its own shape, not one missing-glyph box";
        outlines.add (outline.toString());
    }

    EXPECT_TRUE (FontResolver::hasGlyphsFor (font, "Init / A B 120"));
}
