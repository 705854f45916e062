/*
 * Both functions ask the resolver for the same family; only forText passes the text to be drawn.
 */
#include "FaceFont.h"

#include "editor/pictures/FontResolver.h"

namespace FaceFont
{
juce::Font at (float height)
{
    return FontResolver::makeFont ("Helvetica Neue", height);
}

juce::Font forText (float height, const juce::String& text)
{
    return FontResolver::makeFontForText ("Helvetica Neue", height, juce::Font::plain, text);
}
} // namespace FaceFont
