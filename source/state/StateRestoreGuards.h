#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Checks on a saved state before it reaches the parameter tree. A host may hand the plug-in
// a damaged or hostile project; these catch what JUCE's XML and tree code let through.
namespace ferrovane
{
// Whether the XML text of a state blob (JUCE's binary XML: magic, length, text, the text
// taken as getXmlFromBinary takes it) may be handed to JUCE's parser at all. That parser is
// lenient with malformed text and not safe with it: it overflows the stack on deep nesting,
// loops for ever on some misplaced markup, reads past the end of broken UTF-8 and keeps both
// copies of a repeated attribute. Only valid UTF-8 holding plain, well-formed XML of the kind
// JUCE writes passes (see StateRestoreGuards.cpp).
bool isSafeToParse (const void* blob, int sizeInBytes);

// The same check for XML text on its own, such as a user preset file's contents.
bool isSafeXmlText (const char* text, size_t length);

// Whether a saved value is a plain decimal number (sign, digits, point, an exponent of at
// most four digits; 64 characters at most) that reads as a finite value. JUCE's number parser
// overflows a signed integer on an exponent with many digits, so a value reaches it only after
// passing this; "nan", "inf" and words are not numbers.
bool isPlainFiniteNumber (const juce::String& text);

// The part of a restored state tree that the plug-in knows, rebuilt from nothing: a tree of
// the parameter tree's type holding the preset name and category and, for each of the given
// parameter IDs found in it, a PARAM child with that ID and its value. As the parameter tree
// reads it, the last child carrying an ID decides; a value that is not a plain finite number
// becomes the parameter's default. Unknown attributes, elements and text stay behind:
// whatever a restore takes, the next save writes back as a state that restores the same.
// Only the parameter objects are read, never the live tree, so any thread may call it.
juce::ValueTree rebuildKnownState (const juce::ValueTree& restored, const juce::AudioProcessorValueTreeState& parameters,
                                   const juce::StringArray& parameterIds);
} // namespace ferrovane
