#pragma once

#include "editor/widgets/TypedValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The rotary knob of the window: a juce::Slider with a fixed drag feel (900 pixels for the
// full range), an optional fine drag (9000 pixels while Shift or Command is held; Command
// is Ctrl on Linux and Windows), snap points that catch a dragged value when it comes
// close, and a typed value entry that opens over the knob on a double-click.
//
// Its drawing comes from the look the editor gives it (ImageKnobLookAndFeel). The editor
// writes the public settings directly; other code closes an open entry with
// closeInlineEditor(). Message thread only.
class SmartKnob : public juce::Slider,
                  private juce::TextEditor::Listener
{
public:
    using ValueToText = std::function<juce::String (double)>;
    using TextToValue = std::function<bool (const juce::String&, double&)>;

    // Pixels of drag for the full range at rest; a fine drag is this many times longer.
    // An owner that sets another sensitivity (the endless link knob) keeps its own, and
    // its fine drag is ten times that.
    static constexpr int normalDragPixels = 900;
    static constexpr int fineDragFactor = 10;

    SmartKnob();
    ~SmartKnob() override;

    // A double-click opens the typed entry; when false it does the slider's own
    // double-click (for an attached knob: back to the parameter's default).
    bool inlineEditEnabled = true;
    // Shift or Command held at mouse-down or during a drag stretches the drag tenfold.
    bool fineDragEnabled = false;
    // Values (in the slider's own units) that a dragged or wheeled value snaps to.
    std::vector<double> snapPoints;
    // The open entry field (a child of the knob), or null.
    std::unique_ptr<juce::TextEditor> inlineEditor;
    // Text shown when the entry opens; empty: the slider's getTextFromValue.
    ValueToText inlineValueToText;
    // Parser of the typed text, false rejects it; empty: the slider's getValueFromText, for
    // text that inlineValueForm takes as a value (other text is rejected).
    TextToValue inlineTextToValue;
    TypedValueForm inlineValueForm;
    // At most this many characters (0: no limit), drawn from inlineAllowedChars (empty: any).
    int inlineMaxChars = 0;
    juce::String inlineAllowedChars;

    // Replaces both text functions; an empty function restores the slider's own conversion.
    void setInlineEditTextFunctions (ValueToText valueToText, TextToValue textToValue);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

    // Opens the typed entry (does nothing when one is open already).
    void beginInlineEdit();
    // Closes an open entry without changing the value: removes it, deletes it, repaints.
    void closeInlineEditor();
    bool isInlineEditorOpen() const noexcept { return inlineEditor != nullptr; }

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void commitInlineEdit();
    // Rejected text: the field stays open and shows the knob's value again, selected.
    void showValueAgain();
    juce::String inlineTextForValue (double value);
    bool wantsFineDrag (const juce::MouseEvent& e) const;

    // Drag bookkeeping that lets the drag extent change in the middle of a drag without
    // the value jumping: the slider measures a drag from its start, so a change of extent
    // shifts the positions it sees so that the drag continues from the current value.
    int restDragPixels = normalDragPixels;
    bool dragInProgress = false;
    juce::Point<float> dragStartPosition;
    double dragStartProportion = 0.0;
    float dragShift = 0.0f;
    float lastRealDragDistance = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmartKnob)
};
