#include "MsInlineEditor.h"

#include "editor/EditorGeometry.h"
#include "processor/AudioMath.h"
#include "processor/ParameterIds.h"

#include <algorithm>
#include <cmath>

// In ms mode a double-click on the display opens a small field over it in which the delay
// time is typed in whole milliseconds (1 to 2000). Return commits to the time knob, Escape
// or a click elsewhere cancels. Commit and cancel close the field through a posted call,
// never from inside its own key handler.

namespace design = ferrovane::design;
using ferrovane::roundHalfAway;

namespace
{
constexpr int maxTypedDigits = 4;

// 1..2000 from digits only (blanks around them ignored); 0 for anything else.
int parseMilliseconds (const juce::String& typed)
{
    const auto text = typed.trim();
    if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 9)
        return 0;
    const int n = text.getIntValue();
    return n >= 1 && n <= 2000 ? n : 0;
}
} // namespace

void FerrovaneAudioProcessorEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (hasParameter (ParamIds::power) && ! isParameterOn (ParamIds::power, true))
        return;
    if (timeModes.mode() != 1)
        return;
    if (! isOnDisplayForEdit (e.getPosition()))
        return;
    if (displayInlineEditor != nullptr)
        return;

    beginDisplayInlineEdit();
}

// The display moved one pixel right and down, its left and top edges excluded.
bool FerrovaneAudioProcessorEditor::isOnDisplayForEdit (juce::Point<int> p) const
{
    const auto d = mapDesignRect (design::display);
    return d.getX() < p.x && p.x <= d.getRight() && d.getY() < p.y && p.y <= d.getBottom();
}

void FerrovaneAudioProcessorEditor::beginDisplayInlineEdit()
{
    if (displayInlineEditor != nullptr)
        return;

    displayInlineEditor = std::make_unique<MsInlineEditor>();
    auto& field = *displayInlineEditor;

    const juce::Component::SafePointer<FerrovaneAudioProcessorEditor> safeThis (this);
    field.onCommit = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->commitDisplayInlineEdit();
    };
    field.onCancel = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->postEndDisplayInlineEdit();
    };

    field.setMultiLine (false);
    field.setReturnKeyStartsNewLine (false);
    field.setEscapeAndReturnKeysConsumed (true);
    field.setWantsKeyboardFocus (true);
    field.setJustification (juce::Justification::centred);
    field.setLookAndFeel (&valueEntryLaf);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    field.setBorder (juce::BorderSize<int> (0));
    field.setIndents (0, 0);
    field.setInputRestrictions (maxTypedDigits, "0123456789");

    const double v = juce::jlimit (0.0, 1.0, timeKnob.getValue());
    // The digits as the display shows them: its font, height and face colour.
    const auto displayDigits = displayTextColour();
    field.setFont (getDisplayFont (displayTextHeight()));
    field.setColour (juce::TextEditor::textColourId, displayDigits);
    field.setColour (juce::CaretComponent::caretColourId, displayDigits);
    field.setText (juce::String (roundHalfAway (v * 1999.0 + 1.0)), false);
    field.applyFontToAllText (getDisplayFont (displayTextHeight()));
    field.applyColourToAllText (displayDigits);
    field.selectAll();

    field.onFocusLost = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->postEndDisplayInlineEdit();
    };

    addAndMakeVisible (field);
    field.setBounds (getDisplayInlineEditorBounds());

    juce::MessageManager::callAsync ([safeThis]
    {
        if (safeThis != nullptr && safeThis->displayInlineEditor != nullptr && safeThis->isShowing())
            safeThis->displayInlineEditor->grabKeyboardFocus();
    });
}

void FerrovaneAudioProcessorEditor::commitDisplayInlineEdit()
{
    if (displayInlineEditor == nullptr)
        return;

    // The host may have switched to HOST mode while the field was open: a millisecond number
    // would then land on the note scale, so the field is only cancelled.
    if (timeModes.mode() != 1)
    {
        postEndDisplayInlineEdit();
        return;
    }

    const int n = parseMilliseconds (displayInlineEditor->getText());
    if (n == 0)
    {
        displayInlineEditor->selectAll();
        displayInlineEditor->grabKeyboardFocus();
        return;
    }

    {
        // A typed time is an edit of its own, like a knob's typed value: one undo step, and a
        // gesture the host sees begin and end.
        const juce::Slider::ScopedDragNotification gesture (timeKnob);
        timeKnob.setValue ((n - 1) / 1999.0, juce::sendNotificationSync);
    }
    updateDisplayText();
    repaintDisplayRect (6);
    postEndDisplayInlineEdit();
}

void FerrovaneAudioProcessorEditor::postEndDisplayInlineEdit()
{
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<FerrovaneAudioProcessorEditor> (this)]
    {
        if (safeThis != nullptr)
            safeThis->endDisplayInlineEdit();
    });
}

void FerrovaneAudioProcessorEditor::endDisplayInlineEdit()
{
    if (displayInlineEditor == nullptr)
        return;

    removeChildComponent (displayInlineEditor.get());
    displayInlineEditor->setLookAndFeel (nullptr);
    displayInlineEditor.reset();

    repaintDisplayRect (8);
}

// The display moved by (1, 1), grown on every side and limited to the window.
void FerrovaneAudioProcessorEditor::repaintDisplayRect (int expansion)
{
    const auto area = mapDesignRect (design::display).translated (1, 1).expanded (expansion).getIntersection (getLocalBounds());
    if (! area.isEmpty())
        repaint (area);
}

// Centred in the display's ms-mode text box.
juce::Rectangle<int> FerrovaneAudioProcessorEditor::getDisplayInlineEditorBounds() const
{
    const float s = uiScale;
    const auto area = mapDesignRect (design::display);
    const int p = roundHalfAway (18.0 * s);
    const int u = roundHalfAway (12.0 * s);
    const int q = std::max (0, area.getWidth() - 2 * p);
    const int v = std::max (0, area.getHeight() - 2 * u);

    const int width = std::max (48, roundHalfAway (0.38 * q));
    // Tall enough for the display's own digits, within the display's text box.
    const int digitsHeight = std::min (v, (int) std::ceil (getDisplayFont (displayTextHeight()).getHeight()) + 4);
    const int height = std::max ({ 24, roundHalfAway (0.55 * v), digitsHeight });
    return { area.getX() + p + 1 + roundHalfAway (6.0 * s) + (q - width) / 2,
             area.getY() + u + 1 + (v - height) / 2,
             width, height };
}
