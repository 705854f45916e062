#include "processor/PluginProcessor.h"

// Previous/next from the preset bar: steps through the current preset's list, the user
// presets in the folder for a user preset, the factory presets otherwise.

namespace
{
enum class Step
{
    previous,
    next
};

void stepPreset (FerrovaneAudioProcessor& processor, Step step)
{
    int category;
    {
        const juce::ScopedLock sl (processor.presetLock);
        category = processor.currentPresetCategory;
    }

    juce::StringArray list;
    if (category == FerrovaneAudioProcessor::PresetCategory::User)
        list = processor.listPresetsInFolder (processor.getPresetFolderInternal());

    const bool useUser = ! list.isEmpty();

    juce::String currentName;
    {
        const juce::ScopedLock sl (processor.presetLock);

        if (list.isEmpty())
            list = processor.factoryPresetNames;

        currentName = processor.currentPresetName;
    }

    const int n = list.size();
    if (n == 0)
        return;

    // A name that is not in the list counts as its first entry.
    const int j = juce::jmax (list.indexOf (currentName), 0);
    const int target = step == Step::previous ? (j + n - 1) % n : (j + 1) % n;

    if (useUser)
        processor.loadUserPreset (list[target]);
    else
        processor.loadFactoryPreset (list[target]);
}
} // namespace

void FerrovaneAudioProcessor::presetPrev()
{
    stepPreset (*this, Step::previous);
}

void FerrovaneAudioProcessor::presetNext()
{
    stepPreset (*this, Step::next);
}
