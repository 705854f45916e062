#include "PresetTestSupport.h"

#include <thread>

using Category = FerrovaneAudioProcessor::PresetCategory;

// A host restoring its project on its own thread while the window loads presets on the
// message thread. Built with ThreadSanitizer this shows any data race on the preset state;
// in any build the name, category and their mirror in the state must agree afterwards.
TEST_F (PresetLibraryTest, HostRestoresRacingPresetLoadsLeaveAConsistentPreset)
{
    processor->loadFactoryPreset ("Tape");
    saveAs ("User One");
    processor->loadFactoryPreset ("Doubler");
    saveAs ("User Two");

    processor->loadFactoryPreset ("PingPong");
    const auto hostUser = stateBlobNamed ("Host User", Category::User);
    processor->loadFactoryPreset ("Vocal Slap");
    const auto hostFactory = stateBlobNamed ("Host Factory", Category::Factory);

    constexpr int rounds = 150;
    std::atomic<bool> go { false };

    std::thread host ([&]
    {
        while (! go)
            std::this_thread::yield();

        juce::MemoryBlock saved;
        for (int i = 0; i < rounds; ++i)
        {
            const auto& blob = (i % 2 == 0) ? hostUser : hostFactory;
            processor->setStateInformation (blob.getData(), (int) blob.getSize());
            processor->getStateInformation (saved);
        }
    });

    go = true;
    const auto& names = processor->factoryPresetNames;
    for (int i = 0; i < rounds; ++i)
    {
        switch (i % 5)
        {
            case 0: processor->loadFactoryPreset (names[i % names.size()]); break;
            case 1: processor->loadUserPreset ("User One"); break;
            case 2: processor->presetNext(); break;
            case 3: processor->abToggle(); break;
            default: processor->loadUserPreset ("User Two"); break;
        }
    }

    host.join();

    const juce::ScopedLock sl (processor->presetLock);
    EXPECT_EQ (processor->apvts.state.getProperty ("mgaPresetName").toString(), processor->currentPresetName);
    EXPECT_EQ ((int) processor->apvts.state.getProperty ("mgaPresetCat"), processor->currentPresetCategory);
    EXPECT_FALSE (processor->loadingPreset);
    EXPECT_FALSE (processor->restoringState);
}
