#include "editor/PluginEditor.h"

#include "editor/browser/GearMenu.h"

// A click on the preset name opens the preset browser over the window; a click on the gear
// opens the gear menu. Both are anchored on the hit rectangles the last paint stored
// (presetNameArea, gearArea).

void FerrovaneAudioProcessorEditor::showPresetNameMenu()
{
    presetBarCommands.showPresetNameMenu();
}

void FerrovaneAudioProcessorEditor::showGearMenu()
{
    // A menu needs a window on a screen to open next to.
    if (getPeer() == nullptr || juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;
    GearMenu::show (*this, gearArea, uiScale, GearMenu::UpdateState::of (updateCheck), popupLaf,
                    [this] (int id) { handlePresetBarMenuResult (id); });
}
