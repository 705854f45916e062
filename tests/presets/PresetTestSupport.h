#pragma once

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A processor whose user's home is a fresh temporary folder, so the preset folder
// ($HOME/.config/Mossgrove Audio/Ferrovane/Presets) is real and empty for every test.
class PresetLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ferrovane-presets-XXXXXX";
        ASSERT_NE (::mkdtemp (pattern), nullptr);
        home = juce::File (pattern);
        ::setenv ("HOME", pattern, 1);
        ::unsetenv ("XDG_CONFIG_HOME");

        processor = std::make_unique<FerrovaneAudioProcessor>();
        folder = processor->getPresetFolderInternal();
        ASSERT_EQ (folder, home.getChildFile (".config/Mossgrove Audio/Ferrovane/Presets"));
    }

    void TearDown() override
    {
        processor.reset();

        for (const auto& path : immutablePaths)
            setImmutable (path, false);
        for (const auto& path : readOnlyPaths)
            path.setReadOnly (false);

        home.deleteRecursively();
    }

    //==============================================================================
    float normalised (const char* id) const { return processor->apvts.getParameter (id)->getValue(); }

    float plain (const char* id) const
    {
        auto* parameter = processor->apvts.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    void setPlain (const char* id, float value)
    {
        auto* parameter = processor->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void setNormalised (const char* id, float value) { processor->apvts.getParameter (id)->setValueNotifyingHost (value); }

    // Every parameter's normalised value, in the fixed ID order.
    std::vector<float> snapshot() const
    {
        std::vector<float> values;
        for (const auto& id : FerrovaneAudioProcessor::getAllParamIDs())
            values.push_back (processor->apvts.getParameter (id)->getValue());
        return values;
    }

    // Two snapshots hold the same settings (a trip through a file or a slot may move a
    // normalised value by a rounding step).
    static void expectSameSettings (const std::vector<float>& actual, const std::vector<float>& expected)
    {
        const auto& ids = FerrovaneAudioProcessor::getAllParamIDs();
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << ids[(int) i];
    }

    juce::String currentName() const
    {
        return processor->presets().getCurrentName();
    }

    int currentCategory() const
    {
        return processor->presets().getCurrentCategory();
    }

    void setCurrent (FerrovaneAudioProcessor::PresetCategory category, const juce::String& name)
    {
        processor->setCurrentPresetLocked (category, name, false);
    }

    juce::File writePresetFile (const juce::String& fileName, const juce::String& text)
    {
        folder.createDirectory();
        auto file = folder.getChildFile (fileName);
        EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
        return file;
    }

    // What the browser's Save As does: writes the current settings to the file of the
    // sanitised name and makes that the current user preset.
    juce::File saveAs (const juce::String& name)
    {
        const auto sanitised = FerrovaneAudioProcessor::sanitizePresetName (name);
        const auto file = processor->getUserPresetFileForName (sanitised);
        EXPECT_TRUE (processor->savePresetToFile (file)) << name;

        processor->setCurrentPresetLocked (FerrovaneAudioProcessor::PresetCategory::User, sanitised, true);
        return file;
    }

    // A minimal user preset file that sets mix (plain value) and leaves the rest to defaults.
    static juce::String presetDocument (float mix, const char* rootTag = "PARAMS")
    {
        return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<") + rootTag
             + "><PARAM id=\"mix\" value=\"" + juce::String (mix) + "\"/></" + rootTag + ">\r\n";
    }

    // A host state blob holding the current parameters under the given preset name and category.
    juce::MemoryBlock stateBlobNamed (const juce::String& name, int category)
    {
        auto xml = processor->apvts.copyState().createXml();
        xml->setAttribute ("mgaPresetName", name);
        xml->setAttribute ("mgaPresetCat", category);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }

    // Does what an undoable user gesture leaves behind: a flushed change in the history.
    void makeUndoHistory()
    {
        processor->undoManager.beginNewTransaction();
        setNormalised ("lofiAmt", normalised ("lofiAmt") > 0.5f ? 0.1f : 0.9f);
        processor->apvts.copyState(); // flushes the values into the tree through the undo manager
        ASSERT_TRUE (processor->undoManager.canUndo());
    }

    // Every file below the temporary home, as paths relative to it.
    juce::StringArray filesUnderHome() const
    {
        juce::StringArray paths;
        for (const auto& file : home.findChildFiles (juce::File::findFiles, true, "*"))
            paths.add (file.getRelativePathFrom (home));
        paths.sort (false);
        return paths;
    }

    // Makes a file or folder immutable (not even root may change it); false where the file
    // system does not allow it. Undone in TearDown.
    bool setImmutable (const juce::File& path, bool on)
    {
        const int fd = ::open (path.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;

        int flags = 0;
        bool ok = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close (fd);

        if (ok && on)
            immutablePaths.add (path);
        return ok;
    }

    // Makes a folder read-only for this process: immutable where the file system allows,
    // else by its mode (which root ignores, so the test is skipped then).
    bool makeFolderReadOnly (const juce::File& dir)
    {
        if (setImmutable (dir, true))
            return true;

        if (::geteuid() == 0)
            return false;

        readOnlyPaths.add (dir);
        return dir.setReadOnly (true);
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::File home, folder;
    juce::Array<juce::File> immutablePaths, readOnlyPaths;
    std::unique_ptr<FerrovaneAudioProcessor> processor;
};
