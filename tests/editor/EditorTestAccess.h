#pragma once

#include "editor/PluginEditor.h"

// The one way tests and benchmarks look inside the window: the editor befriends this struct,
// and each accessor hands out one of its private parts. Code of the product never uses it.
//
//   inside (editor).presetBar().nameArea()
struct EditorTestAccess
{
    FerrovaneAudioProcessorEditor& editor;

    //==============================================================================
    // Face: preset bar, display, paint

    //==============================================================================
    // Controls: time modes, tap tempo, filter link, enable rule

    TimeModeSwitch& timeModes() { return editor.timeModes; }
    // The mode the window shows, which a test may set without the parameter.
    std::atomic<int>& shownTimeMode() { return editor.timeModes.shownMode; }

    TapTempo& tapTempo() { return editor.tapTempo; }
    double& lastTapMs() { return editor.tapTempo.lastTapMs; } // below 0: no sequence open
    juce::Array<double>& tapIntervals() { return editor.tapTempo.intervals; }

    // The hpf/lpf pair a link drag parked for the UI loop, and the HPF knob's drag flag.
    bool& linkPairWaiting() { return editor.filterLink.pending.waiting; }
    double& linkPendingHpf() { return editor.filterLink.pending.hpf; }
    double& linkPendingLpf() { return editor.filterLink.pending.lpf; }
    bool hpfKnobHeld() const { return editor.filterLink.hpfHeld; }

    // The output layout last applied, the MONO WARNING flag and an X-Wide click's request.
    bool lastMonoOut() const { return editor.stereoControls.lastMonoOut; }
    bool monoWarningShown() const { return editor.stereoControls.monoWarningShown; }
    std::atomic<bool>& stereoSyncRequested() { return editor.stereoControls.syncRequested; }

    //==============================================================================
    // Loop, game, window size and pictures
};

inline EditorTestAccess inside (FerrovaneAudioProcessorEditor& editor)
{
    return EditorTestAccess { editor };
}
