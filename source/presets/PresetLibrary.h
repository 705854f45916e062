#pragma once

#include "presets/PresetLibraryHost.h"

#include <atomic>
#include <memory>
#include <vector>

namespace ferrovane
{
struct PresetLibraryTestAccess;

// The preset library: the current preset (name, category, modified flag), the user preset
// folder and its files, the factory presets, the preset locks, previous/next and A/B compare.
// Its locks are its own and are held only inside its methods: each method does one whole
// operation. Lock order: presetLock, then the host's undo lock or errorLock (never the other
// way round); abLock is never held while parameters are set. Every operation but the state
// save and restore runs on the message thread; those two run on the host's thread.
//
// Where the code lives (all in presets/):
//   PresetLibrary.cpp      the current preset, the error slot, the saved state's copy and restore
//   UserPresetFiles.cpp    the folder, listing, saving, loading and renaming
//   PresetDeletion.cpp     deleting the current user preset's file
//   FactoryPresets.cpp     the compiled-in presets
//   PresetLocks.cpp        keeping the mix, width or duck across loads
//   PresetNavigation.cpp   previous/next
//   ABCompare.cpp          A/B compare
class PresetLibrary
{
public:
    enum PresetCategory : int
    {
        Factory = 0,
        User = 1
    };

    // The parameters that a lock keeps across preset loads.
    enum class Lock
    {
        mix,         // mix
        stereoWidth, // stereo and xWide
        duck         // duck
    };

    // The current preset's name and category, read together.
    struct CurrentPreset
    {
        juce::String name;
        int category = Factory;

        bool isUser() const noexcept { return category == User; }
    };

    // parameterIds: every parameter of the tree, in the plug-in's fixed order.
    PresetLibrary (PresetLibraryHost& host, juce::AudioProcessorValueTreeState& parameters, const juce::StringArray& parameterIds);

    //==============================================================================
    // The current preset (PresetLibrary.cpp)
    CurrentPreset getCurrentPreset() const;
    juce::String getCurrentName() const;
    int getCurrentCategory() const;

    // Records the current preset: the name ("Default" when empty) and category, mirrored into
    // the state's root without entering the undo history; clears the modified flag if asked.
    void setCurrentPreset (int category, const juce::String& name, bool clearModified);

    // The parameters differ from the loaded or saved preset. Read and written on any thread.
    bool isModified() const noexcept { return modified.load(); }
    void setModified (bool isNowModified) noexcept { modified = isNowModified; }

    // The message of the last failed save, rename or delete; empty after a success.
    juce::String getLastError() const;
    void setLastError (juce::String message);

    // The saved state: a copy of the parameter state with the preset's name, and a restore
    // that swaps the state and takes the name and category from it, each under presetLock.
    std::unique_ptr<juce::XmlElement> createStateXml();
    void restoreState (const juce::ValueTree& knownState);

    //==============================================================================
    // User preset files (UserPresetFiles.cpp, PresetDeletion.cpp)
    static juce::String sanitizeName (juce::String name);
    static juce::File getFolder();
    static juce::File getUserPresetFileForName (juce::String name);
    static juce::StringArray listPresetsInFolder (const juce::File& folder);
    bool saveToFile (const juce::File& file);
    void loadUserPreset (const juce::String& name);
    bool saveCurrentUserPreset();
    bool renameCurrentUserPreset (const juce::String& newName);
    bool deleteCurrentUserPreset();
    static void revealFolder();

    //==============================================================================
    // Factory presets (FactoryPresets.cpp): "Default", then the table's presets.
    static juce::StringArray makeFactoryPresetNames();
    const juce::StringArray& getFactoryPresetNames() const noexcept { return factoryPresetNames; }
    void loadFactoryPreset (const juce::String& name);

    //==============================================================================
    // Preset locks, previous/next (PresetLocks.cpp, PresetNavigation.cpp). The locks are
    // flipped by the browser and read by every load, on any thread.
    bool isLocked (Lock lock) const noexcept;
    void setLocked (Lock lock, bool locked) noexcept;
    void toggleLock (Lock lock) noexcept;

    void loadPrevious();
    void loadNext();

    //==============================================================================
    // A/B compare (ABCompare.cpp): two complete sets of settings (everything but power),
    // in memory only.
    void abToggle();
    int getActiveABSlot() const noexcept { return abActiveSlot.load(); } // 0 = A, 1 = B
    juce::StringArray getABParameterIds() const;

private:
    friend struct PresetLibraryTestAccess;

    std::atomic<bool>& lockFlag (Lock lock) noexcept;
    const std::atomic<bool>& lockFlag (Lock lock) const noexcept;
    void captureABSlotNoLock (std::vector<float>& slot);
    void stepPreset (bool forward);

    PresetLibraryHost& host;
    juce::AudioProcessorValueTreeState& parameters;
    const juce::StringArray parameterIds;

    // Guards currentName, currentCategory and the two preset properties of the state's root.
    mutable juce::CriticalSection presetLock;
    juce::String currentName { "Default" };
    int currentCategory = Factory;
    std::atomic<bool> modified { false };

    mutable juce::CriticalSection errorLock; // the inner lock: alone or inside presetLock
    juce::String lastError;

    const juce::StringArray factoryPresetNames;
    std::atomic<bool> lockMix { false }, lockStereoWidth { false }, lockDuck { false };

    // Guards abParamIds, the slots and abInitialised.
    mutable juce::CriticalSection abLock;
    juce::StringArray abParamIds;
    std::vector<float> abSlotA, abSlotB;
    std::atomic<int> abActiveSlot { 0 };
    bool abInitialised = false;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
} // namespace ferrovane
