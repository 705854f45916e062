#pragma once

#include <juce_core/juce_core.h>

// The keys under which the window keeps its transient state in component properties
// (getProperties()). Code and tests name a key through these constants, so a misspelt key
// fails to compile instead of reading a silent default.
namespace PropKeys
{
// UI loop, on the editor: game mode last seen by the timer rate and by the click blocking.
inline const juce::Identifier lastTimerSecretMode { "mga_lastTimerSecretMode" };
inline const juce::Identifier lastSecretModeForMouse { "mga_lastSecretModeForMouse" };

// UI loop, on the editor: power state and the first enable/dim pass.
inline const juce::Identifier lastPowerOn { "mga_lastPowerOn" };
inline const juce::Identifier mainUiStateApplied { "mga_mainUiStateApplied" };

// UI loop, on the editor: meters.
inline const juce::Identifier meterUpdateCounter { "mga_meterUpdateCounter" };
inline const juce::Identifier lastInMeterDb { "mga_lastInMeterDb" };
inline const juce::Identifier lastOutMeterDb { "mga_lastOutMeterDb" };
inline const juce::Identifier lastInMeterClip { "mga_lastInMeterClip" };
inline const juce::Identifier lastOutMeterClip { "mga_lastOutMeterClip" };

// UI loop, on the editor: undo/redo availability (also read by the preset bar's painting).
inline const juce::Identifier undoRedoPollCounter { "mga_undoRedoPollCounter" };
inline const juce::Identifier lastCanUndo { "mga_lastCanUndo" };
inline const juce::Identifier lastCanRedo { "mga_lastCanRedo" };

// UI loop, on the editor: display text, switches, stereo controls, DANGER pulse, unlock cue
// (its end is the game's key, GameKeys::traceHintEndMs).
inline const juce::Identifier displayUpdateCounter { "mga_displayUpdateCounter" };
inline const juce::Identifier switchUiSyncCounter { "mga_switchUiSyncCounter" };
inline const juce::Identifier uiSyncCounter { "mga_uiSyncCounter" };
inline const juce::Identifier dangerPulseCounter { "mga_dangerPulseCounter" };
inline const juce::Identifier secretHintRepaintCounter { "mga_secretHintRepaintCounter" };
} // namespace PropKeys
