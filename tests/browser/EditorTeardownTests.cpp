#include "editor/EditorTestSupport.h"
#include "editor/browser/ConfirmOverlay.h"
#include "editor/browser/PresetNameOverlay.h"

// The plug-in's own window closed by its host while dialogues are still open on it: they
// go with the window and nothing of theirs reaches it afterwards.

TEST_F (EditorTest, DialoguesStillOpenWhenTheWindowClosesGoWithItWithoutReporting)
{
    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);
    pumpTicks (2);

    int reports = 0;
    promptConfirmOverlayAsync (e, "Delete Preset", "Delete the selected User preset?\nThis cannot be undone.", "Delete",
                               "Cancel", true, [&] (bool) { ++reports; });
    promptPresetNameOverlayAsync (e, "Rename Preset", "Enter new preset name:", "Tape",
                                  [&] (bool, juce::String) { ++reports; });

    juce::Component::SafePointer<ConfirmOverlay> card;
    juce::Component::SafePointer<PresetNameOverlay> prompt;
    for (auto* child : e.getChildren())
    {
        if (auto* c = dynamic_cast<ConfirmOverlay*> (child))
            card = c;
        if (auto* p = dynamic_cast<PresetNameOverlay*> (child))
            prompt = p;
    }
    ASSERT_NE (card, nullptr);
    ASSERT_NE (prompt, nullptr);

    processor->editorBeingDeleted (&e);
    closeEditor();

    EXPECT_EQ (card, nullptr);
    EXPECT_EQ (prompt, nullptr);

    // The prompt's arming timer would have fired by now.
    widgettest::pumpMessages (PresetNameOverlay::armDelayMs + 100);
    EXPECT_EQ (reports, 0);
}
