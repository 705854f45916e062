#include "WidgetTestSupport.h"

#include "editor/FontResolver.h"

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
    EXPECT_EQ (font.getHeight(), 26.0f);
    EXPECT_TRUE (font.isBold());
    EXPECT_EQ (font.getTypefacePtr()->getStyle(), "Bold") << "a real bold face, not a synthesised one";
}

TEST (FontResolver, SymbolsOfTheFaceGetAFamilyThatDrawsThem)
{
    const juce::String gear = juce::String::charToString ((juce::juce_wchar) 0x2699);
    const juce::String undo = juce::String::charToString ((juce::juce_wchar) 0x21B6);
    const juce::String redo = juce::String::charToString ((juce::juce_wchar) 0x21B7);

    EXPECT_EQ (FontResolver::symbolFamily(), "DejaVu Sans");

    for (const auto& symbol : { gear, undo, redo })
    {
        const auto font = FontResolver::makeFontForText ("Helvetica Neue", 26.0f, juce::Font::plain, symbol);
        EXPECT_TRUE (FontResolver::hasGlyphsFor (font, symbol)) << font.getTypefaceName();

        // The glyph drawn is a real shape, not the missing-glyph box of the text family.
        juce::GlyphArrangement chosen, textFamily;
        chosen.addLineOfText (font, symbol, 0.0f, 0.0f);
        textFamily.addLineOfText (FontResolver::makeFont ("Helvetica Neue", 26.0f), symbol, 0.0f, 0.0f);
        juce::Path chosenPath, textFamilyPath;
        chosen.createPath (chosenPath);
        textFamily.createPath (textFamilyPath);
        EXPECT_FALSE (chosenPath.isEmpty());
        EXPECT_NE (chosenPath.toString(), textFamilyPath.toString());
    }

    const auto text = FontResolver::makeFontForText ("Helvetica Neue", 26.0f, juce::Font::plain, "Init / A B 120");
    EXPECT_EQ (text.getTypefaceName(), "Nimbus Sans") << "plain text stays in the face's family";
    EXPECT_FALSE (FontResolver::hasGlyphsFor (FontResolver::makeFont ("Helvetica Neue", 26.0f), gear));
}
