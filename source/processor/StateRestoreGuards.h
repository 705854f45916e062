#pragma once

#include <juce_data_structures/juce_data_structures.h>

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

// A saved parameter value that is not a finite number ("nan", "inf" in a damaged project or
// preset file) would reach the parameter and the engine as it is: a NaN mix silences the
// repeats and the dry signal alike, and is saved again with the project. Removing such a
// value lets the parameter tree give that parameter its default instead.
void dropNonFiniteParameterValues (juce::ValueTree& state);
} // namespace ferrovane
