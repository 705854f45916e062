#pragma once

#include <juce_core/juce_core.h>

// What a knob's typed entry takes as a value. The parameters' own text functions read
// anything (the host's generic editor hands them whatever a user types) and fall back to a
// default for text without a number; a knob's field instead refuses such text, keeps the
// knob as it was and shows the value again, as the display's millisecond field does.
struct TypedValueForm
{
    // Words after the number, compared without case ("dB", "%", "kHz"); none allowed when empty.
    juce::StringArray units;
    // Whole texts that name a value by themselves ("OFF" of the filters), without case.
    juce::StringArray words;

    // A number (an optional sign, digits with at most one decimal point) followed by nothing
    // but blanks and at most one of the units; or one of the words. Blanks around are ignored.
    bool namesAValue (const juce::String& text) const;
};

// The form of each knob's parameter (by parameter ID): the units its own text shows.
TypedValueForm typedValueFormFor (const juce::String& parameterId);
