#pragma once

#include "FacePaintCache.h"
#include "FaceView.h"
#include "MsInlineEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FerrovaneAudioProcessor;

// The face's central display: its text (whole milliseconds in ms mode; "HOST", the note value
// and the host tempo in HOST mode), drawn over the display frame, and the millisecond field
// that a double-click opens over it in ms mode. The field is a child of the window; a typed
// time goes to the time knob as one gesture.
class TimeDisplay
{
public:
    TimeDisplay (FerrovaneAudioProcessor&, juce::Component& window, const FaceView&, juce::Slider& timeKnob,
                 juce::LookAndFeel& fieldLook);
    ~TimeDisplay();

    //==============================================================================
    // Text

    // Rebuilds the text from the time parameter, the mode and the host tempo; no repaint.
    void updateText();
    // Rebuilds the text; true when it changed (the caller repaints the display).
    bool refreshText();
    const juce::String& text() const { return shownText; }
    // What a change of the text repaints: the display and its text's glow, in the window.
    static juce::Rectangle<int> textRepaintArea (ferrovane::design::LayoutTransform, juce::Rectangle<int> window);

    // The text's font height at the face's present scale, and its colour over its shadow and
    // glows (the millisecond field's digits use both).
    float textHeight() const;
    static juce::Colour textColour();

    // The frame picture and the text in four passes, kept as one picture until the text or
    // the window's size changes. While the millisecond field is open only the frame is drawn:
    // the field's digits stand alone in the display.
    void paint (juce::Graphics&, const juce::Image& framePicture);

    //==============================================================================
    // Millisecond field

    // A double-click at a window point: opens the field when the window shows ms mode, the
    // point is on the display and no field is open. The caller checks the power.
    void doubleClick (juce::Point<int>);
    // Opens the field (the double-click's conditions are checked by the caller).
    void beginEdit();
    // Closes the field if one is open and repaints the display.
    void endEdit();
    bool isEditing() const { return field != nullptr; }
    // Places an open field for the window's present size.
    void placeField();
    // Where the field sits (centred in the display's ms-mode text box).
    juce::Rectangle<int> fieldBounds() const;

private:
    friend struct EditorTestAccess; // tests look at and plant the field

    // Inputs of the display's layer: the frame picture and the text's four passes.
    struct Layer
    {
        juce::Image framePicture;
        juce::Rectangle<int> frame;
        juce::String text;
        juce::Rectangle<int> box;
        float height = -1.0f;
        int shadowDrop = 0;

        bool operator== (const Layer& o) const
        {
            return framePicture == o.framePicture && frame == o.frame && text == o.text && box == o.box
                   && juce::exactlyEqual (height, o.height) && shadowDrop == o.shadowDrop;
        }
    };

    juce::Rectangle<int> mapDesign (juce::Rectangle<float> designRect) const;
    juce::GlyphArrangement setText (const juce::String& text, juce::Rectangle<int> box, float height) const;
    bool isOnDisplayForEdit (juce::Point<int>) const;
    void commitEdit();
    void postEndEdit();
    void repaintDisplayRect (int expansion);

    FerrovaneAudioProcessor& processor;
    juce::Component& window;
    const FaceView& view;
    juce::Slider& timeKnob;
    juce::LookAndFeel& fieldLook;

    juce::String shownText;
    std::unique_ptr<MsInlineEditor> field;
    CachedLayer<Layer> layer;
    FacePaintCache::Picture framePictureScaled;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TimeDisplay)
    JUCE_DECLARE_NON_COPYABLE (TimeDisplay)
};
