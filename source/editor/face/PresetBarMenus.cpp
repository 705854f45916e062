#include "editor/PluginEditor.h"

// A click on the preset name opens the preset browser over the window; a click on the gear
// opens the gear menu. Both are anchored on the hit rectangles the last paint stored
// (presetNameArea, gearArea).

void FerrovaneAudioProcessorEditor::showPresetNameMenu()
{
}

void FerrovaneAudioProcessorEditor::showGearMenu()
{
}
