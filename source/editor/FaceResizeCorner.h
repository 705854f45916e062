#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's resize grip, drawn as part of the face: three short grooves engraved into
// the graphite in the bottom-right corner (where the face has no screw), lit from the upper
// left like the rest of the face, touched with the accent blue while the mouse is on it.
//
// JUCE creates the grip itself (AudioProcessorEditor::setResizable) and may create it anew
// when the constrainer changes; call attachTo after the last such change. The look lives as
// long as the grip it draws.
class FaceResizeCorner : private juce::ComponentListener
{
public:
    // Gives the editor's current resize grip (if it has one) the face's look.
    static void attachTo (juce::Component& editor);

    // Draws the grip into a w x h area (the corner component's bounds).
    static void drawGrip (juce::Graphics& g, int w, int h, bool mouseOver, bool mouseDown);

private:
    class Look : public juce::LookAndFeel_V4
    {
    public:
        void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override
        {
            drawGrip (g, w, h, isMouseOver, isMouseDragging);
        }
    };

    explicit FaceResizeCorner (juce::Component& cornerToDraw);
    ~FaceResizeCorner() override;

    void componentBeingDeleted (juce::Component&) override;

    juce::Component& corner;
    Look look;
};
