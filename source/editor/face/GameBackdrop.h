#pragma once

#include "editor/pictures/LayerPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <vector>

// The face as it stands under the running game, kept as one picture.
//
// While the game runs the face's own loop is paused and the game repaints the window every
// 8 ms, wherever it draws. Painting the face for each of those frames (background, layers, the power-off veil
// over the whole face, and every control through its dimmed transparency layer) costs more
// than the game itself, and shows nothing new. So while the game runs the controls are
// hidden from the window's painting and drawn, with the face, into one picture that each
// frame copies; the picture is rebuilt when the window's size or anything the face shows
// changes (a parameter the host automates, say). The power switch stays a live control: it is
// the one that still takes clicks in game mode; so does the overload rings' layer, which
// moves with time.
class GameBackdrop
{
public:
    // Hides every visible child of window except those kept live, remembering them.
    void begin (juce::Component& window, std::initializer_list<const juce::Component*> keepLive);
    // Shows them again and drops the picture.
    void end();
    bool isActive() const noexcept { return active; }

    // What the face shows: the picture is rebuilt when any of these change.
    using Inputs = std::vector<double>;

    // Copies the picture over the face's area of the window (the letterbox bands beside it
    // are left alone, as the face leaves them), after rebuilding it when needed from
    // paintFace (the window's own paint) and the hidden children painted over it in order.
    // readInputs appends the inputs as they are now to an empty list (kept between frames,
    // so that a frame allocates nothing).
    void paint (juce::Graphics& g, juce::Component& window, juce::Rectangle<int> face,
                const std::function<void (Inputs&)>& readInputs, const std::function<void (juce::Graphics&)>& paintFace);

    // Paints the face and the hidden controls live over area, over the kept picture: for
    // what moves from moment to moment (the MONO WARNING badge's pulse) and is so not kept.
    void paintLive (juce::Graphics& g, juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& paintFace) const;

    // False when the next paint would rebuild the picture (the face shows something new, or
    // has moved within the window), or a paint has rebuilt it since the last call.
    bool isCurrent (juce::Component& window, juce::Rectangle<int> face, const std::function<void (Inputs&)>& readInputs);

private:
    void readCurrentInputs (const std::function<void (Inputs&)>& readInputs);
    // The picture shows the face over that area, as the inputs last read have it.
    bool keepsFace (juce::Rectangle<int> face) const;
    void paintFaceAndControls (juce::Graphics& g, const std::function<void (juce::Graphics&)>& paintFace) const;

    bool active = false;
    std::vector<juce::Component::SafePointer<juce::Component>> hidden;

    LayerPicture::Picture picture;
    Inputs keptInputs, currentInputs;
    juce::Rectangle<int> keptFace;
    float keptScale = 0.0f;
    bool rebuiltSinceAsked = false;
};
