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

    //==============================================================================
    // Loop, game, window size and pictures
};

inline EditorTestAccess inside (FerrovaneAudioProcessorEditor& editor)
{
    return EditorTestAccess { editor };
}
