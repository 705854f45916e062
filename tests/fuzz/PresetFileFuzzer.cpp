// Arbitrary bytes as a user preset file, loaded as the browser loads it. Beyond not
// crashing, a load must leave every parameter finite and in range, and whatever it leaves
// must save as a preset file and a host state that load back to the same values.

#include "processor/PluginProcessor.h"
#include "state/StateRestoreGuards.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace
{
struct Session
{
    Session()
    {
        char pattern[] = "/tmp/ferrovane-preset-fuzz-XXXXXX";
        if (::mkdtemp (pattern) == nullptr)
            std::abort();
        ::setenv ("HOME", pattern, 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        home = juce::File (pattern);
        processor = std::make_unique<FerrovaneAudioProcessor>();
        folder = processor->getPresetFolderInternal();
        folder.createDirectory();
    }

    ~Session()
    {
        processor.reset();
        home.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File home, folder;
    std::unique_ptr<FerrovaneAudioProcessor> processor;
};

Session& session()
{
    static Session s;
    return s;
}

std::vector<float> values (FerrovaneAudioProcessor& processor)
{
    std::vector<float> v;
    for (auto* parameter : processor.getParameters())
    {
        const float normalised = parameter->getValue();
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            __builtin_trap();
        v.push_back (normalised);
    }
    return v;
}

void expectSame (const std::vector<float>& a, const std::vector<float>& b, const char* what)
{
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::abs (a[i] - b[i]) > 1.0e-6f)
        {
            std::cerr << what << ": parameter " << i << " moved from " << a[i] << " to " << b[i] << std::endl;
            __builtin_trap();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& s = session();
    auto& processor = *s.processor;

    const auto file = s.folder.getChildFile ("Fuzz.xml");
    if (! file.replaceWithData (data, size))
        return 0;

    processor.loadUserPreset ("Fuzz");
    const auto loaded = values (processor);

    // Saved back as a preset file and loaded again.
    const auto copy = s.folder.getChildFile ("Copy.xml");
    if (! processor.savePresetToFile (copy))
        __builtin_trap();
    processor.loadUserPreset ("Copy");
    expectSame (loaded, values (processor), "preset file");

    // Saved as a host state, the guard accepts it and it restores the same.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    if (! ferrovane::isSafeToParse (saved.getData(), (int) saved.getSize()))
    {
        std::cerr << "the saved state is refused by its own guard" << std::endl;
        __builtin_trap();
    }
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    expectSame (loaded, values (processor), "host state");
    return 0;
}
