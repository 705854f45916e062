#include "MsInlineEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorGeometry.h"
#include "processor/AudioMath.h"
#include "processor/NoteValues.h"

#include <cmath>

namespace
{
// The host tempo with at most two decimals and no trailing zeros ("120", "128.5"); "0" when
// the host gives no usable tempo.
juce::String formatTempo (double bpm)
{
    if (! (std::isfinite (bpm) && bpm > 0.0))
        return "0";

    auto text = juce::String ((double) ferrovane::roundHalfAway (bpm * 100.0) / 100.0, 2);
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}
} // namespace

// The display's text: whole milliseconds in ms mode, "HOST", the note value and the host
// tempo in HOST mode. It does not repaint; callers repaint the display.
void FerrovaneAudioProcessorEditor::updateDisplayText()
{
    const float v = getRawValue (ParamIds::time, 0.0f);

    if (uiTimeMode.load() != 0)
    {
        displayText = juce::String (ferrovane::roundHalfAway (v * 1999.0f + 1.0f));
        return;
    }

    const int note = juce::jlimit (0, ferrovane::numNoteValues - 1, ferrovane::roundHalfAway (16.0f * v));
    displayText = juce::String ("HOST ") + ferrovane::noteValueNames[note] + " "
                  + formatTempo (audioProcessor.hostBpm.load());
}

void FerrovaneAudioProcessorEditor::endDisplayInlineEdit()
{
    if (displayInlineEditor == nullptr)
        return;

    removeChildComponent (displayInlineEditor.get());
    displayInlineEditor->setLookAndFeel (nullptr);
    displayInlineEditor.reset();

    const auto area = ferrovane::design::growRect (mapDesignRect (ferrovane::design::display).translated (1, 1), 8, 8, 8, 8)
                          .getIntersection (getLocalBounds());
    if (! area.isEmpty())
        repaint (area);
}
