#pragma once

#include "EditorTestAccess.h"
#include "editor/EditorTestSupport.h"

// The editor as a window of its own on the (virtual) display, for tests that read back what
// the display shows.
class EditorOnDisplayTest : public EditorTest
{
protected:
    // Opens the editor on the display with its top-left corner at the given screen point,
    // once its face and preset bar have been painted.
    FerrovaneAudioProcessorEditor& showAt (juce::Point<int> topLeft)
    {
        auto& e = openEditor();
        e.setTopLeftPosition (topLeft);
        e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        e.setVisible (true);
        EXPECT_TRUE (pumpUntil ([&] { return e.isShowing() && inside (e).presetBarAreas().gear.getWidth() > 0; }));
        widgettest::pumpMessages (450);
        return e;
    }

    // The frontmost child of the given type on the window (an open overlay), or null.
    template <typename Child>
    Child* frontChild() const
    {
        Child* found = nullptr;
        for (auto* child : editor->getChildren())
            if (auto* c = dynamic_cast<Child*> (child))
                found = c;
        return found;
    }
};
