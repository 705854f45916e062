#include "presets/PresetLibrary.h"

// Previous/next from the preset bar: steps through the current preset's list, the user
// presets in the folder for a user preset, the factory presets otherwise. presetLock is held
// only for the reads, never during the load.

namespace ferrovane
{
void PresetLibrary::stepPreset (bool forward)
{
    const int category = getCurrentCategory();

    juce::StringArray list;
    if (category == User)
        list = listPresetsInFolder (getFolder());

    const bool useUser = ! list.isEmpty();

    if (list.isEmpty())
        list = factoryPresetNames;

    const auto currentPresetName = getCurrentName();

    const int n = list.size();
    if (n == 0)
        return;

    // A name that is not in the list counts as its first entry.
    const int j = juce::jmax (list.indexOf (currentPresetName), 0);
    const int target = forward ? (j + 1) % n : (j + n - 1) % n;

    if (useUser)
        loadUserPreset (list[target]);
    else
        loadFactoryPreset (list[target]);
}

void PresetLibrary::loadPrevious()
{
    stepPreset (false);
}

void PresetLibrary::loadNext()
{
    stepPreset (true);
}
} // namespace ferrovane
