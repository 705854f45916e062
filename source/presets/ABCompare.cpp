/*
 * Toggling stores the live parameter values in the slot being left, then applies the other slot to
 * the parameters. The values and ids to apply are copied under the lock, and the apply loop works
 * on those copies after its release. Both slots and abParamIds share one index: entry k of each
 * belongs to the same parameter.
 */
#include "presets/PresetLibrary.h"
#include "state/ParameterIds.h"

#include "presets/PresetParameterAccess.h"

// A/B compare: two complete sets of settings (everything but power), kept in memory only.
// abLock guards the slots and is never held while parameters are set.

namespace ferrovane
{
void PresetLibrary::captureABSlotNoLock (std::vector<float>& slot)
{
    slot.resize ((size_t) abParamIds.size(), 0.0f);

    for (int k = 0; k < abParamIds.size(); ++k)
        slot[(size_t) k] = presets::getNormalised (parameters, abParamIds[k]);
}

void PresetLibrary::abToggle()
{
    {
        const juce::ScopedLock sl (abLock);

        if (! abInitialised)
        {
            abParamIds = parameterIds;
            abParamIds.removeString (ParamIds::power);
            abSlotA.assign ((size_t) abParamIds.size(), 0.0f);
            abSlotB.assign ((size_t) abParamIds.size(), 0.0f);
            captureABSlotNoLock (abSlotA);
            // Both slots start equal, so the first toggle applies the values it has just captured.
            abSlotB = abSlotA;
            abInitialised = true;
        }
    }

    std::vector<float> values;
    juce::StringArray ids;
    {
        const juce::ScopedLock sl (abLock);

        if (! abInitialised)
            return;

        const int active = abActiveSlot;
        // Captured before the switch, so edits made since the last toggle stay with their slot:
        // with 0 active, slot A is refilled and slot B is applied.
        captureABSlotNoLock (active == 1 ? abSlotB : abSlotA);
        values = active == 1 ? abSlotA : abSlotB;
        abActiveSlot.exchange (active == 0 ? 1 : 0);
        ids = abParamIds;
    }

    const bool previous = host.silenceParameterSideEffects (true);

    const auto count = juce::jmin ((int) values.size(), ids.size());
    for (int k = 0; k < count; ++k)
        presets::setNormalised (parameters, ids[k], values[(size_t) k]);

    host.silenceParameterSideEffects (previous);

    host.parameterValuesApplied();
}

juce::StringArray PresetLibrary::getABParameterIds() const
{
    const juce::ScopedLock sl (abLock);
    return abParamIds;
}
} // namespace ferrovane
