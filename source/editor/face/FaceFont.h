#pragma once

#include <juce_graphics/juce_graphics.h>

// The face's typeface for the display, the preset bar and the warnings: "Helvetica Neue" or
// the stand-in the font resolver finds for it.
namespace FaceFont
{
// The face font at a height in pixels.
juce::Font at (float height);

// The font for one text: the face font, or the symbol family where the face font lacks the
// text's glyphs (the preset bar's undo, redo and gear).
juce::Font forText (float height, const juce::String& text);
} // namespace FaceFont
