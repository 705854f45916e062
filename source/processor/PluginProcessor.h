#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "GuardedParameterValue.h"
#include "engine/DelayEngine.h"
#include "presets/PresetLibrary.h"

#include <atomic>
#include <memory>
#include <vector>

// The plug-in object: identity and buses, the seventeen host parameters, saved state,
// the preset library, and the real-time delay engine it drives (engine/DelayEngine.h), whose
// meters and host tempo it publishes to the window.
//
// Where the code lives:
//   processor/PluginProcessor.cpp      construction, identity, buses
//   editor/CreateEditor.cpp            createEditor: the window, made with the window's code
//   processor/PluginState.cpp          state blob save and restore
//   processor/UndoHistory.cpp          the undo history, shared by host and window threads
//   processor/ParameterLayout.cpp      the parameter layout and the fixed ID order
//   processor/ParameterSideEffects.cpp parameterChanged: time-mode conversion, filter link
//   processor/AudioCallbacks.cpp       prepare and the blocks: parameters and host in, meters out
//   engine/DelayEngine.h               the engine, its stages and their files
//   processor/PresetForwarding.cpp     the preset operations, forwarded to the preset library
//   presets/PresetLibrary.h            user preset files, factory presets, locks, A/B
class FerrovaneAudioProcessor : public juce::AudioProcessor,
                                public juce::AudioProcessorValueTreeState::Listener,
                                private ferrovane::PresetLibraryHost
{
public:
    using PresetCategory = ferrovane::PresetLibrary::PresetCategory;
    static constexpr PresetCategory Factory = PresetCategory::Factory;
    static constexpr PresetCategory User = PresetCategory::User;

    FerrovaneAudioProcessor();
    ~FerrovaneAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    // Parameters (ParameterLayout.cpp)
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static const juce::StringArray& getAllParamIDs();

    // The engine (AudioCallbacks.cpp): clears the echoes in flight; read-only views.
    void hardResetDelayAndLoopState();
    const ferrovane::DelayEngine& getEngine() const noexcept { return engine; }

    //==============================================================================
    // Preset library (presets/PresetLibrary.h): the library owns the current preset, its
    // locks and A/B; these forward to it (processor/PresetForwarding.cpp).
    ferrovane::PresetLibrary& presets() noexcept { return presetLibrary; }
    const ferrovane::PresetLibrary& presets() const noexcept { return presetLibrary; }

    static juce::String sanitizePresetName (juce::String name);
    juce::File getPresetFolderInternal() const;
    juce::File getUserPresetFileForName (juce::String name) const;
    juce::StringArray listPresetsInFolder (const juce::File& folder) const;
    void setCurrentPresetLocked (PresetCategory category, const juce::String& name, bool clearModified);
    juce::String getLastPresetError() const;
    void setLastPresetError (juce::String message);
    bool savePresetToFile (const juce::File& file);
    void loadUserPreset (const juce::String& name);
    bool saveCurrentUserPreset();
    bool deleteCurrentUserPreset();
    void revealPresetFolder() const;

    static juce::StringArray getFactoryPresetNames();
    void loadFactoryPreset (const juce::String& name);

    void presetPrev();
    void presetNext();
    void abToggle();

    // While silenced, parameter changes run no side effects and do not mark the preset
    // modified: preset loads, A/B switches and the listeners' warm-up. Returns the previous
    // setting.
    bool silenceParameterSideEffects (bool silenced) noexcept override;
    bool areParameterSideEffectsSilenced() const noexcept { return loadingPreset.load(); }
    // How many bulk applies of values (preset loads, A/B switches) have finished. What an
    // apply leaves is the preset's own: the window's couplings take it as it is.
    juce::uint32 parameterValuesAppliedCount() const noexcept { return valuesApplied.load(); }

    //==============================================================================
    // Undo history (processor/UndoHistory.cpp). A host may restore or save state on its own
    // thread while the window polls and uses the history on the message thread: every use
    // of the undo manager outside the parameter tree's own goes through these, under
    // undoLock (taken after the preset library's lock, never on the audio thread). That
    // includes the window's knobs and switches, which open their steps here
    // (editor/controls/UndoableAttachments.h).
    // The tree records parameter changes into the history itself, on the message thread's
    // timer and inside copyState and replaceState, always under its own lock, which the
    // host's save and restore hold as well.
    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();
    void beginUndoTransaction (const juce::String& name);
    bool isPerformingUndoRedo() const noexcept;

    juce::UndoManager undoManager { 30000, 30 };
    mutable juce::CriticalSection undoLock;
    std::atomic<bool> performingUndoRedo { false };
    std::atomic<bool> restoringState { false };
    juce::AudioProcessorValueTreeState apvts;

    std::atomic<bool> linkUpdateInProgress { false };

    //==============================================================================
    // Published to the window by the audio thread (the meters, the host's tempo), and the
    // time mode's bookkeeping for parameterChanged.
    std::atomic<double> hostBpm { 120.0 };
    std::atomic<float> inputMeterDb { -100.0f }, outputMeterDb { -100.0f };
    std::atomic<int> inputClipHold { 0 }, outputClipHold { 0 };
    std::atomic<bool> timeModeChangeInProgress { false };
    std::atomic<int> lastTimeModeIndex { 0 };

private:
    // Parameter tree raw values, looked up once so the audio thread never searches by name,
    // and read finite and in range (GuardedParameterValue.h).
    struct RawParameters
    {
        ferrovane::GuardedParameterValue power;
        ferrovane::GuardedParameterValue outGain;
        ferrovane::GuardedParameterValue timeMode;
        ferrovane::GuardedParameterValue time;
        ferrovane::GuardedParameterValue mix;
        ferrovane::GuardedParameterValue feedback;
        ferrovane::GuardedParameterValue stereo;
        ferrovane::GuardedParameterValue xWide;
        ferrovane::GuardedParameterValue pingpong;
        ferrovane::GuardedParameterValue lrOffset;
        ferrovane::GuardedParameterValue lofiOn;
        ferrovane::GuardedParameterValue lofiPlus;
        ferrovane::GuardedParameterValue lofiAmt;
        ferrovane::GuardedParameterValue hpf;
        ferrovane::GuardedParameterValue lpf;
        ferrovane::GuardedParameterValue link;
        ferrovane::GuardedParameterValue duck;
    };

    static BusesProperties makeBusesProperties();
    void cacheRawParameters();
    void warmUpParameterListeners();
    ferrovane::DelayEngine::Parameters readParameters() noexcept;
    ferrovane::DelayEngine::Host readHost (bool followPlayHead) noexcept;
    void publishMeters() noexcept;
    void runTimeModeConversion (float newValue);
    void runLinkCoupling (float newValue);

    // The preset library's view of the plug-in (processor/PresetForwarding.cpp).
    juce::ValueTree copyParameterState() override;
    void replaceParameterState (const juce::ValueTree& state, StateSource source) override;
    void parameterValuesApplied() override;

    RawParameters raw;
    ferrovane::DelayEngine engine;
    juce::RangedAudioParameter* timeParameter = nullptr;
    juce::RangedAudioParameter* hpfParameter = nullptr;
    juce::RangedAudioParameter* lpfParameter = nullptr;

    std::atomic<bool> loadingPreset { false }; // parameter side effects silenced
    std::atomic<juce::uint32> valuesApplied { 0 };
    ferrovane::PresetLibrary presetLibrary { *this, apvts, getAllParamIDs() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerrovaneAudioProcessor)
};
