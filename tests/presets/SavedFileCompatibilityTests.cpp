#include "PresetTestSupport.h"

// A host's saved state and a user preset file, both written by an earlier build of the
// plug-in and kept as they were written (tests/presets/saved/). Every later build restores
// them to the same settings and preset, and writes them again byte for byte.

namespace
{
using Category = FerrovaneAudioProcessor::PresetCategory;

const juce::File savedFolder { FERROVANE_SOURCE_DIR "/tests/presets/saved" };
const char* const stateFileName = "host-state.bin";
const char* const presetName = "Dark Tape Slap";

// The settings in both files, as plain values, set in this order: link before the filters
// (which it couples) and the time mode before the time (which a mode switch converts).
struct SavedValue
{
    const char* id;
    float plain;
};

const SavedValue savedValues[] = {
    { "link", 0.0f },    { "power", 1.0f },   { "outGain", -4.5f }, { "timeMode", 1.0f }, { "time", 0.3125f }, { "mix", 0.42f },
    { "feedback", 0.66f }, { "stereo", 1.35f }, { "xWide", 1.0f },  { "pingpong", 1.0f }, { "lrOffset", -9.0f },
    { "lofiOn", 1.0f },  { "lofiPlus", 1.0f }, { "lofiAmt", 0.27f }, { "hpf", 0.21f },    { "lpf", 0.73f },
    { "duck", 1.0f },
};

class SavedFiles : public PresetLibraryTest
{
protected:
    void setSavedValues()
    {
        for (const auto& value : savedValues)
            setPlain (value.id, value.plain);
    }

    void expectSavedValues()
    {
        for (const auto& value : savedValues)
        {
            auto* parameter = processor->apvts.getParameter (value.id);
            EXPECT_NEAR (parameter->getValue(), parameter->convertTo0to1 (value.plain), 1.0e-6f) << value.id;
        }
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        return bytes;
    }

    // A state blob's XML text, after its eight bytes of header.
    static juce::String textOf (const juce::MemoryBlock& blob)
    {
        return blob.getSize() > 8 ? juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 8)
                                  : juce::String();
    }
};
} // namespace

// Writes the two files with the build at hand. Run once, by hand, with
// --gtest_also_run_disabled_tests, to make the files that later builds must still read.
TEST_F (SavedFiles, DISABLED_WriteTheSavedFiles)
{
    setSavedValues();
    setCurrent (Category::User, presetName);

    ASSERT_TRUE (processor->savePresetToFile (savedFolder.getChildFile (juce::String (presetName) + ".xml")));

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    ASSERT_TRUE (savedFolder.getChildFile (stateFileName).replaceWithData (state.getData(), state.getSize()));
}

TEST_F (SavedFiles, AHostStateFromAnEarlierBuildRestoresTheSameAndSavesTheSameBytes)
{
    const auto saved = bytesOf (savedFolder.getChildFile (stateFileName));
    ASSERT_GT (saved.getSize(), 8u);

    processor->setStateInformation (saved.getData(), (int) saved.getSize());

    expectSavedValues();
    EXPECT_EQ (currentName(), presetName);
    EXPECT_EQ (currentCategory(), (int) Category::User);

    juce::MemoryBlock again;
    processor->getStateInformation (again);
    EXPECT_EQ (again, saved) << "written:\n" << textOf (again) << "\nsaved before:\n" << textOf (saved);
}

TEST_F (SavedFiles, AUserPresetFileFromAnEarlierBuildLoadsTheSameAndSavesTheSameBytes)
{
    const auto original = savedFolder.getChildFile (juce::String (presetName) + ".xml");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (original.copyFileTo (folder.getChildFile (original.getFileName())));

    processor->loadUserPreset (presetName);

    expectSavedValues();
    EXPECT_EQ (currentName(), presetName);
    EXPECT_EQ (currentCategory(), (int) Category::User);
    EXPECT_TRUE (processor->getLastPresetError().isEmpty());

    const auto copy = home.getChildFile ("copy.xml");
    ASSERT_TRUE (processor->savePresetToFile (copy));
    EXPECT_EQ (bytesOf (copy), bytesOf (original)) << "written:\n" << copy.loadFileAsString() << "\nsaved before:\n"
                                                 << original.loadFileAsString();
}
