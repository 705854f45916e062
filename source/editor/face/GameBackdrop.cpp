/*
 * Swaps a window's visible children for one cached picture of the face with those children painted
 * in. begin() hides and remembers them, paint() copies the picture and rebuilds it when the
 * inputs, face area or device scale differ, and end() undoes both. isCurrent() and paint() share
 * the input lists and the rebuilt flag, so asking also affects the next answer.
 */
#include "GameBackdrop.h"

#include <algorithm>
#include <utility>

void GameBackdrop::begin (juce::Component& window, std::initializer_list<const juce::Component*> keepLive)
{
    // A repeated begin first shows the earlier set again, so the new keepLive list is applied to
    // all of it.
    end();
    active = true;
    for (auto* child : window.getChildren())
    {
        // Children already invisible are skipped, or end() would reveal them.
        if (std::find (keepLive.begin(), keepLive.end(), child) != keepLive.end() || ! child->isVisible())
            continue;
        hidden.emplace_back (child);
        child->setVisible (false);
    }
}

void GameBackdrop::end()
{
    // A child deleted while hidden leaves a null pointer here.
    for (auto& child : hidden)
        if (child != nullptr)
            child->setVisible (true);
    hidden.clear();
    picture = {};
    keptInputs.clear();
    active = false;
}

void GameBackdrop::paint (juce::Graphics& g, juce::Component& window, juce::Rectangle<int> face,
                          const std::function<void (Inputs&)>& readInputs,
                          const std::function<void (juce::Graphics&)>& paintFace)
{
    face = face.getIntersection (window.getLocalBounds());
    if (face.isEmpty())
        return;

    readCurrentInputs (readInputs);
    // Only a paint knows the device scale, so isCurrent() cannot notice a change in it.
    const float scale = LayerPicture::deviceScaleOf (g);
    if (! keepsFace (face) || ! juce::exactlyEqual (scale, keptScale))
    {
        // The face is opaque over its whole area.
        picture = LayerPicture::render (g, face, [&] (juce::Graphics& painter) { paintFaceAndControls (painter, paintFace); },
                                        LayerPicture::Cover::whole);
        keptInputs = currentInputs;
        keptFace = face;
        keptScale = scale;
        rebuiltSinceAsked = true;
    }
    LayerPicture::blit (g, picture);
}

void GameBackdrop::paintLive (juce::Graphics& g, juce::Rectangle<int> area,
                              const std::function<void (juce::Graphics&)>& paintFace) const
{
    const juce::Graphics::ScopedSaveState state (g);
    if (g.reduceClipRegion (area))
        paintFaceAndControls (g, paintFace);
}

void GameBackdrop::paintFaceAndControls (juce::Graphics& painter, const std::function<void (juce::Graphics&)>& paintFace) const
{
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
        // A child at (40, 10) then paints from its own (0, 0), clipped to its size.
        painter.setOrigin (child->getPosition());
        if (painter.reduceClipRegion (child->getLocalBounds()))
            child->paintEntireComponent (painter, false);
    }
}

bool GameBackdrop::isCurrent (juce::Component& window, juce::Rectangle<int> face,
                              const std::function<void (Inputs&)>& readInputs)
{
    readCurrentInputs (readInputs);
    // A picture rebuilt by a paint that covered only part of the window has been shown only
    // there.
    const bool shownWhole = ! std::exchange (rebuiltSinceAsked, false);
    // The flag is cleared before this test, so one rebuild yields false once, even if the inputs
    // match.
    return shownWhole && keepsFace (face.getIntersection (window.getLocalBounds()));
}

void GameBackdrop::readCurrentInputs (const std::function<void (Inputs&)>& readInputs)
{
    // Clearing keeps the vector's capacity for the next frame.
    currentInputs.clear();
    readInputs (currentInputs);
}

bool GameBackdrop::keepsFace (juce::Rectangle<int> face) const
{
    // After end() the picture is invalid, which forces a rebuild even for an unchanged face.
    return picture.isValid() && currentInputs == keptInputs && face == keptFace;
}
