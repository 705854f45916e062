/*
 * A rotary slider with a fine drag on Shift or Command, snap points, and a text field opened over
 * the knob by a double click. A drag runs through mouseDown, mouseDrag and mouseUp, which change
 * the slider's drag extent for the time of the gesture and put it back at the end. The field lives
 * in inlineEditor, which is null while no edit is open; Return commits through commitInlineEdit,
 * while Escape or loss of focus closes the field and leaves the value alone.
 */
#include "SmartKnob.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int inlineFieldMinWidth = 70;
constexpr int inlineFieldHeight = 24;

// The fine-drag keys must not also switch the slider into its velocity mode, which JUCE
// does by default for Ctrl, Alt and Command. On Linux and Windows Command is Ctrl, so
// without this a Ctrl-drag would ignore the drag extent altogether.
constexpr auto velocitySwapKeysWithFineDrag =
    (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlAltCommandModifiers & ~juce::ModifierKeys::commandModifier);
} // namespace

SmartKnob::SmartKnob()
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setMouseDragSensitivity (normalDragPixels);
}

SmartKnob::~SmartKnob()
{
    closeInlineEditor();
    setLookAndFeel (nullptr);
}

void SmartKnob::setInlineEditTextFunctions (ValueToText valueToText, TextToValue textToValue)
{
    // Either function may be empty: the slider's own text conversion then takes its place.
    inlineValueToText = std::move (valueToText);
    inlineTextToValue = std::move (textToValue);
}

//==============================================================================
bool SmartKnob::wantsFineDrag (const juce::MouseEvent& e) const
{
    return fineDragEnabled && (e.mods.isShiftDown() || e.mods.isCommandDown());
}

void SmartKnob::mouseDown (const juce::MouseEvent& e)
{
    // The resting extent is read only outside a drag, when no fine extent can be in force. Read
    // during a fine drag, an extent of 200 already raised to 800 would be taken as the resting one
    // and multiplied again.
    if (! dragInProgress)
        restDragPixels = getMouseDragSensitivity();
    dragInProgress = true;

    // Only the swap keys change here; the other settings are passed back as they are because JUCE
    // sets them all in one call.
    setVelocityModeParameters (getVelocitySensitivity(), getVelocityThreshold(), getVelocityOffset(),
                               getVelocityModeIsSwappable(),
                               fineDragEnabled ? velocitySwapKeysWithFineDrag
                                               : juce::ModifierKeys::ctrlAltCommandModifiers);

    setMouseDragSensitivity (wantsFineDrag (e) ? restDragPixels * fineDragFactor : restDragPixels);
    dragStartPosition = e.position;
    dragStartProportion = valueToProportionOfLength (getValue());
    dragShift = 0.0f;
    lastRealDragDistance = 0.0f;

    juce::Slider::mouseDown (e);
}

void SmartKnob::mouseDrag (const juce::MouseEvent& e)
{
    const int extent = wantsFineDrag (e) ? restDragPixels * fineDragFactor : restDragPixels;

    if (extent != getMouseDragSensitivity())
    {
        // The slider measures the drag from its start with one extent; re-base it here so
        // that the new extent applies from this movement on, starting at the shown value.
        dragShift = (float) ((valueToProportionOfLength (getValue()) - dragStartProportion) * extent)
                    - lastRealDragDistance;
        setMouseDragSensitivity (extent);
    }

    // Right and up both count as positive, the same sum the slider forms for this drag style, so
    // the shift can be added to x alone.
    const float realDistance = (e.position.x - dragStartPosition.x) + (dragStartPosition.y - e.position.y);
    juce::Slider::mouseDrag (e.withNewPosition (e.position.translated (dragShift, 0.0f)));
    lastRealDragDistance = realDistance;
}

void SmartKnob::mouseUp (const juce::MouseEvent& e)
{
    // Restored before the base class handles the release, so drag-end callbacks already see the
    // resting extent.
    setMouseDragSensitivity (restDragPixels);
    dragInProgress = false;
    dragShift = 0.0f;
    juce::Slider::mouseUp (e);
}

double SmartKnob::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    if (snapPoints.empty())
        return attemptedValue;

    const double minimum = getMinimum();
    // The reach is one interval or 0.8 % of the range, whichever is larger. With a range of 0 to
    // 100 and an interval of 0.1 it is 0.8: near a point at 50, 50.7 snaps and 50.9 stays.
    const double tolerance = std::max (std::max (getInterval(), 0.0),
                                       0.008 * (std::max (getMaximum(), minimum) - minimum));

    double nearest = snapPoints.front();
    double nearestDistance = std::abs (attemptedValue - nearest);
    for (const double point : snapPoints)
    {
        // The strict comparison keeps the earlier point in the list when two are equally near.
        const double distance = std::abs (attemptedValue - point);
        if (distance < nearestDistance)
        {
            nearest = point;
            nearestDistance = distance;
        }
    }

    return nearestDistance <= tolerance ? nearest : attemptedValue;
}

//==============================================================================
void SmartKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (! inlineEditEnabled)
    {
        // Reached only without inline editing; otherwise the base class never sees the double
        // click, and its reset to a default value does not happen.
        juce::Slider::mouseDoubleClick (e);
        return;
    }

    beginInlineEdit();
}

void SmartKnob::beginInlineEdit()
{
    // A second request leaves the open field and its half-typed text as they are.
    if (inlineEditor != nullptr)
        return;

    auto editor = std::make_unique<juce::TextEditor> (juce::String());
    editor->setMultiLine (false, false);
    editor->setReturnKeyStartsNewLine (false);
    editor->setEscapeAndReturnKeysConsumed (true);
    editor->setJustification (juce::Justification::centred);
    editor->setWantsKeyboardFocus (true);
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xEB000000));
    editor->setColour (juce::TextEditor::textColourId, juce::Colour (0xFFF2F7FF));
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xF229303B));
    editor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xFFFFFFFF));
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));

    if (inlineAllowedChars.isNotEmpty() || inlineMaxChars > 0)
        editor->setInputRestrictions (std::max (0, inlineMaxChars), inlineAllowedChars);

    editor->setText (inlineTextForValue (getValue()), false);
    editor->selectAll();
    editor->addListener (this);

    addAndMakeVisible (*editor);
    // A knob 100 wide gets the minimum field of 70 at x = 15; one 200 wide gets 110 at x = 45.
    const int fieldWidth = std::max (inlineFieldMinWidth, (int) (0.55f * (float) getWidth()));
    editor->setBounds ((getWidth() - fieldWidth) / 2, (getHeight() - inlineFieldHeight) / 2,
                       fieldWidth, inlineFieldHeight);
    inlineEditor = std::move (editor);

    // Focus is taken in a later message, by which time the knob may be deleted, the field closed
    // or the window hidden, hence the three checks.
    juce::MessageManager::callAsync ([knob = juce::Component::SafePointer<SmartKnob> (this)]
    {
        if (knob != nullptr && knob->inlineEditor != nullptr && knob->isShowing())
            knob->inlineEditor->grabKeyboardFocus();
    });
}

void SmartKnob::closeInlineEditor()
{
    if (inlineEditor == nullptr)
        return;

    // The member is emptied before the field is removed. Removing a focused field can report a
    // focus loss, and a nested call then finds null and returns instead of closing the field
    // twice.
    auto editor = std::move (inlineEditor);
    editor->removeListener (this);
    removeChildComponent (editor.get());
    editor.reset();
    repaint();
}

juce::String SmartKnob::inlineTextForValue (double value)
{
    return inlineValueToText ? inlineValueToText (value) : getTextFromValue (value);
}

void SmartKnob::showValueAgain()
{
    // Needs an open field. Rejected text is replaced by the current value and the field stays open
    // for another try.
    inlineEditor->setText (inlineTextForValue (getValue()), false);
    inlineEditor->selectAll();
    inlineEditor->grabKeyboardFocus();
}

void SmartKnob::commitInlineEdit()
{
    const auto text = inlineEditor->getText().trim();
    if (text.isEmpty())
    {
        showValueAgain();
        return;
    }

    double parsed = 0.0;
    if (inlineTextToValue)
    {
        if (! inlineTextToValue (text, parsed))
        {
            showValueAgain();
            return;
        }
    }
    else
    {
        // Checked first because the slider's default conversion reads text without a number as 0,
        // which would pass for a typed zero.
        if (! inlineValueForm.namesAValue (text))
        {
            showValueAgain();
            return;
        }
        parsed = getValueFromText (text);
    }

    // A parser that yields no number at all is treated like rejected text.
    if (std::isnan (parsed))
    {
        showValueAgain();
        return;
    }

    const double minimum = getMinimum();
    // With a range of 0 to 10, -3 becomes 0 and 12 becomes 10. NaN has to be gone by now, since it
    // would slip through both comparisons.
    const double newValue = parsed < minimum ? minimum : std::min (parsed, getMaximum());
    // Closed before the value is set, so listeners called from setValue find no open edit.
    closeInlineEditor();

    // A typed value is a gesture of its own, like a drag: the host sees it begin and end,
    // and it becomes one undo step rather than joining the previous one.
    const ScopedDragNotification gesture (*this);
    // Sent synchronously so that listeners hear the change while the gesture is still open. A
    // typed value does not pass through snapValue and may lie right beside a snap point.
    setValue (newValue, juce::sendNotificationSync);
}

void SmartKnob::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == inlineEditor.get())
        commitInlineEdit();
}

void SmartKnob::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == inlineEditor.get())
        closeInlineEditor();
}

void SmartKnob::textEditorFocusLost (juce::TextEditor& editor)
{
    // Clicking elsewhere discards the typed text. The identity test ignores a field that is
    // already being closed.
    if (&editor == inlineEditor.get())
        closeInlineEditor();
}
