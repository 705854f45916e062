#include "GameBackdrop.h"

#include "editor/LayerPicture.h"

#include <cmath>

void GameBackdrop::begin (juce::Component& window, juce::Component& keep)
{
    end();
    active = true;
    for (auto* child : window.getChildren())
    {
        if (child == &keep || ! child->isVisible())
            continue;
        hidden.emplace_back (child);
        child->setVisible (false);
    }
}

void GameBackdrop::end()
{
    for (auto& child : hidden)
        if (child != nullptr)
            child->setVisible (true);
    hidden.clear();
    picture = {};
    keptInputs.clear();
    active = false;
}

void GameBackdrop::paint (juce::Graphics& g, juce::Component& window, const Inputs& inputs, juce::Rectangle<int> face,
                          const std::function<void (juce::Graphics&)>& paintFace)
{
    face = face.getIntersection (window.getLocalBounds());
    if (face.isEmpty())
        return;

    const float scale = LayerPicture::deviceScaleOf (g);
    if (! picture.isValid() || inputs != keptInputs || face != keptFace || ! juce::exactlyEqual (scale, keptScale))
    {
        picture = render (g, face, paintFace);
        keptInputs = inputs;
        keptFace = face;
        keptScale = scale;
    }

    if (juce::exactlyEqual (scale, 1.0f))
        g.drawImageAt (picture, face.getX(), face.getY());
    else
        g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale)
                                             .translated ((float) face.getX(), (float) face.getY()));
}

// The face is opaque over its whole area: the picture is RGB, which copies fastest.
juce::Image GameBackdrop::render (const juce::Graphics& g, juce::Rectangle<int> face,
                                  const std::function<void (juce::Graphics&)>& paintFace) const
{
    const float scale = LayerPicture::deviceScaleOf (g);
    const int width = std::max (1, (int) std::ceil ((float) face.getWidth() * scale));
    const int height = std::max (1, (int) std::ceil ((float) face.getHeight() * scale));

    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics painter (image);
    painter.addTransform (juce::AffineTransform::translation ((float) -face.getX(), (float) -face.getY()).scaled (scale));
    {
        // As the window paints: whatever the face's painting leaves set (a colour's
        // opacity, say) is gone before the controls are painted.
        const juce::Graphics::ScopedSaveState state (painter);
        paintFace (painter);
    }

    for (const auto& child : hidden)
    {
        if (child == nullptr)
            continue;
        const juce::Graphics::ScopedSaveState state (painter);
        painter.setOrigin (child->getPosition());
        if (painter.reduceClipRegion (child->getLocalBounds()))
            child->paintEntireComponent (painter, false);
    }
    return image;
}
