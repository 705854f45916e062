#include "FaceResizeCorner.h"

void FaceResizeCorner::attachTo (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* grip = dynamic_cast<juce::ResizableCornerComponent*> (child))
            if (! grip->getProperties().contains ("mga_faceGrip"))
                new FaceResizeCorner (*grip); // deletes itself with the grip
}

FaceResizeCorner::FaceResizeCorner (juce::Component& cornerToDraw) : corner (cornerToDraw)
{
    corner.getProperties().set ("mga_faceGrip", true);
    corner.setLookAndFeel (&look);
    corner.addComponentListener (this);
    corner.setTitle ("Resize");
}

FaceResizeCorner::~FaceResizeCorner() = default;

void FaceResizeCorner::componentBeingDeleted (juce::Component&)
{
    corner.removeComponentListener (this);
    corner.setLookAndFeel (nullptr);
    delete this;
}

void FaceResizeCorner::drawGrip (juce::Graphics& g, int w, int h, bool mouseOver, bool mouseDown)
{
    const float side = (float) juce::jmin (w, h);
    const float right = (float) w - 2.0f, bottom = (float) h - 2.0f;

    // Grooves from the lower-left to the upper-right edge of the corner, nearest the corner
    // shortest. Each is a dark cut with a light lip below it (light from the upper left).
    const juce::Colour cut = juce::Colours::black.withAlpha (0.7f);
    const juce::Colour lip = mouseDown   ? juce::Colour (0xff3caaff).withAlpha (0.75f)
                             : mouseOver ? juce::Colour (0xff3caaff).withAlpha (0.45f)
                                         : juce::Colours::white.withAlpha (0.16f);

    for (int i = 1; i <= 3; ++i)
    {
        const float d = side * 0.27f * (float) i;
        const juce::Line<float> groove { right - d, bottom, right, bottom - d };
        g.setColour (cut);
        g.drawLine (groove, 1.5f);
        g.setColour (lip);
        g.drawLine (groove.getStart().x + 1.0f, groove.getStart().y + 1.0f, groove.getEnd().x + 1.0f,
                    groove.getEnd().y + 1.0f, 1.0f);
    }
}
