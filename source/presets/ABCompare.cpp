#include "processor/PluginProcessor.h"
#include "processor/ParameterIds.h"

#include "presets/PresetParameterAccess.h"

// A/B compare: two complete sets of settings (everything but power), kept in memory only.
// abLock guards the slots and is never held while parameters are set.

void FerrovaneAudioProcessor::captureABSlotNoLock (std::vector<float>& slot)
{
    slot.resize ((size_t) abParamIds.size(), 0.0f);

    for (int k = 0; k < abParamIds.size(); ++k)
        slot[(size_t) k] = ferrovane::presets::getNormalised (apvts, abParamIds[k]);
}

void FerrovaneAudioProcessor::abToggle()
{
    {
        const juce::ScopedLock sl (abLock);

        if (! abInitialised)
        {
            abParamIds = getAllParamIDs();
            abParamIds.removeString (ParamIds::power);
            abSlotA.assign ((size_t) abParamIds.size(), 0.0f);
            abSlotB.assign ((size_t) abParamIds.size(), 0.0f);
            captureABSlotNoLock (abSlotA);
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
        captureABSlotNoLock (active == 1 ? abSlotB : abSlotA);
        values = active == 1 ? abSlotA : abSlotB;
        abActiveSlot.exchange (active == 0 ? 1 : 0);
        ids = abParamIds;
    }

    const bool previous = loadingPreset.exchange (true);

    const auto count = juce::jmin ((int) values.size(), ids.size());
    for (int k = 0; k < count; ++k)
        ferrovane::presets::setNormalised (apvts, ids[k], values[(size_t) k]);

    loadingPreset = previous;

    ferrovane::presets::syncLastTimeModeIndex (*this);
}
