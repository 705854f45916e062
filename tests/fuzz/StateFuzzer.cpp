// Arbitrary bytes handed to the state loader, as a host restoring a damaged or foreign
// project would. Beyond not crashing, a restore must leave every parameter finite and in
// range, and whatever it leaves must save as a state the loader accepts and that restores to
// the same values and preset.

#include "processor/PluginProcessor.h"
#include "state/StateRestoreGuards.h"

#include <juce_events/juce_events.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace
{
struct Session
{
    juce::ScopedJuceInitialiser_GUI juce; // the parameter tree runs a timer
    FerrovaneAudioProcessor processor;
};

Session& session()
{
    static Session s;
    return s;
}

juce::MemoryBlock saveState (FerrovaneAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

juce::String textOf (const juce::MemoryBlock& blob)
{
    return blob.getSize() > 8 ? juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 8)
                              : juce::String();
}

void writeSeed (const juce::File& folder, const char* name, const juce::MemoryBlock& blob)
{
    folder.getChildFile (name).replaceWithData (blob.getData(), blob.getSize());
}

// Starting points for the corpus, saved by the processor itself: its defaults, every value
// moved, and the same tree under a lower-case root.
void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    FerrovaneAudioProcessor processor;
    writeSeed (folder, "default-state", saveState (processor));

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (std::fmod (parameter->getValue() + 0.377f, 1.0f));
    processor.setCurrentPresetLocked (FerrovaneAudioProcessor::User, "Seed <&> \"name\"", false);
    const auto moved = saveState (processor);
    writeSeed (folder, "moved-state", moved);

    auto xml = juce::AudioProcessor::getXmlFromBinary (moved.getData(), (int) moved.getSize());
    xml->setTagName ("params");
    juce::MemoryBlock lowerCase;
    juce::AudioProcessor::copyXmlToBinary (*xml, lowerCase);
    writeSeed (folder, "lower-case-root", lowerCase);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session();
    if (const char* folder = std::getenv ("FERROVANE_FUZZ_SEEDS"))
        writeSeeds (juce::File (folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = session().processor;
    processor.setStateInformation (data, (int) std::min<size_t> (size, INT_MAX));

    const auto& parameters = processor.getParameters();
    std::vector<float> values;
    for (auto* parameter : parameters)
    {
        const float normalised = parameter->getValue();
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            __builtin_trap();
        values.push_back (normalised);
    }

    const auto before = processor.presets().getCurrentPreset();
    const auto& name = before.name;
    const int category = before.category;

    // Whatever the restore left saves and restores to the same values. (Not always to the
    // same bytes: a value from outside, not yet on the parameter's float grid, may move by
    // a rounding step on its first way through the parameter.)
    const auto saved = saveState (processor);

    // A save the guard would refuse would go unnoticed below (a refused restore changes
    // nothing), and the host's next session would open with defaults.
    if (! ferrovane::isSafeToParse (saved.getData(), (int) saved.getSize()))
    {
        std::cerr << "the saved state is refused by its own guard\nsaved: " << textOf (saved) << std::endl;
        __builtin_trap();
    }

    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    for (int i = 0; i < parameters.size(); ++i)
    {
        if (std::abs (parameters[i]->getValue() - values[(size_t) i]) > 1.0e-6f)
        {
            std::cerr << "parameter " << parameters[i]->getName (64) << " moved from " << values[(size_t) i] << " to "
                      << parameters[i]->getValue() << "\nsaved: " << textOf (saved) << std::endl;
            __builtin_trap();
        }
    }

    const auto after = processor.presets().getCurrentPreset();
    if (after.name != name || after.category != category)
    {
        std::cerr << "preset '" << name << "' " << category << " became '" << after.name << "' "
                  << after.category << "\nsaved: " << textOf (saved) << std::endl;
        __builtin_trap();
    }

    return 0;
}
