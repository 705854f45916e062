#pragma once

#include <juce_core/juce_core.h>

namespace ferrovane
{
// A function of one float, worked out again only when its input changes: for the per-block
// values (powers, exponentials, LoFi's shape) of parameters that rarely move. A NaN input
// is worked out every time.
template <typename Result>
class LastResult
{
public:
    template <typename Function>
    const Result& get (float input, Function&& compute) noexcept
    {
        if (! valid || ! juce::exactlyEqual (input, lastInput))
        {
            value = compute (input);
            lastInput = input;
            valid = true;
        }
        return value;
    }

    void forget() noexcept { valid = false; }

private:
    float lastInput = 0.0f;
    bool valid = false;
    Result value {};
};
} // namespace ferrovane
