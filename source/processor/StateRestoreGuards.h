#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>

namespace ferrovane
{
// A saved parameter value that is not a finite number ("nan", "inf" in a damaged project or
// preset file) would reach the parameter and the engine as it is: a NaN mix silences the
// repeats and the dry signal alike, and is saved again with the project. Removing such a
// value lets the parameter tree give that parameter its default instead.
inline void dropNonFiniteParameterValues (juce::ValueTree& state)
{
    static const juce::Identifier value ("value");

    for (auto child : state)
        if (child.hasProperty (value) && ! std::isfinite ((double) child.getProperty (value)))
            child.removeProperty (value, nullptr);
}
} // namespace ferrovane
