#include "TimeDisplay.h"

#include "DisplayText.h"
#include "FaceFont.h"
#include "TextMeasure.h"
#include "engine/AudioMath.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <algorithm>
#include <cmath>

// The display's text is drawn in four passes (shadow, two glows, face), each character placed
// alone with the display's tracking. The passes differ only by whole pixel offsets, so the
// text is set once and drawn four times, shifted.
//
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

struct DisplayTextPass
{
    juce::Colour colour;
    int dx, dy;
};
} // namespace

TimeDisplay::TimeDisplay (FerrovaneAudioProcessor& p, juce::Component& w, const FaceView& v, juce::Slider& knob,
                          juce::LookAndFeel& look)
    : processor (p), window (w), view (v), timeKnob (knob), fieldLook (look)
{
}

TimeDisplay::~TimeDisplay()
{
    if (field != nullptr)
        field->setLookAndFeel (nullptr);
}

juce::Rectangle<int> TimeDisplay::mapDesign (juce::Rectangle<float> designRect) const
{
    return view.layoutTransform().map (designRect);
}

//==============================================================================
// The display's text: whole milliseconds in ms mode, "HOST", the note value and the host
// tempo in HOST mode. It does not repaint; callers repaint the display.
void TimeDisplay::updateText()
{
    auto* time = processor.apvts.getRawParameterValue (ParamIds::time);
    const float v = time != nullptr ? time->load() : 0.0f;

    if (view.displayTimeMode() != 0)
        shownText = ferrovane::display::millisecondText (v);
    else
        shownText = ferrovane::display::hostText (v, processor.hostBpm.load());
}

juce::Rectangle<int> TimeDisplay::textRepaintArea (ferrovane::design::LayoutTransform transform,
                                                  juce::Rectangle<int> window)
{
    return design::growRect (transform.map (design::display), 5, 5, 7, 7).getIntersection (window);
}

bool TimeDisplay::refreshText()
{
    const auto previous = shownText;
    updateText();
    return shownText != previous;
}

juce::Colour TimeDisplay::textColour()
{
    return juce::Colour (0xDBB8E0FF);
}

float TimeDisplay::textHeight() const
{
    return 52.0f * view.layoutTransform().scale;
}

void TimeDisplay::paint (juce::Graphics& g, const juce::Image& framePicture)
{
    const float s = view.layoutTransform().scale;

    const auto frame = mapDesign (design::displayFrame).translated (1, 1);
    const auto display = mapDesign (design::display);
    const int padX = roundHalfAway (18.0 * s);
    const int padY = roundHalfAway (12.0 * s);
    juce::Rectangle<int> box { display.getX() + padX + 1, display.getY() + padY + 1,
                               std::max (0, display.getWidth() - 2 * padX), std::max (0, display.getHeight() - 2 * padY) };
    if (view.displayTimeMode() == 1)
        box.translate (roundHalfAway (6.0 * s), 0);

    const float height = textHeight();
    const int shadowDrop = roundHalfAway (s);
    // While the millisecond field is open, the display shows only the field's digits.
    const auto text = isEditing() ? juce::String() : shownText;
    const Layer inputs { framePicture, frame, text, box, height, shadowDrop };

    // Frame and text are kept as one picture until the text or the window's size changes. It
    // is copied at full strength, whatever colour the preset bar left set (a picture takes the
    // opacity of the current colour).
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    layer.paint (
        g, inputs, [&] { return frame.getUnion (display).getUnion (box).expanded (4 + shadowDrop); },
        [&] (juce::Graphics& target)
        {
            if (framePicture.isValid())
                framePictureScaled.draw (target, framePicture, frame);

            if (text.isEmpty())
                return;

            // The layer is rebuilt only when the text, its box or its height changes.
            const auto glyphs = setText (text, box, height);

            const DisplayTextPass passes[] = {
                { juce::Colour (0x52000000), 0, shadowDrop },
                { juce::Colour (0x3D5999FF), 1, 1 },
                { juce::Colour (0x1F5999FF), -1, 0 },
                { textColour(), 0, 0 },
            };

            for (const auto& pass : passes)
            {
                target.setColour (pass.colour);
                glyphs.draw (target, juce::AffineTransform::translation ((float) pass.dx, (float) pass.dy));
            }
        });
}

// The text centred in the box by its tracked width, on the baseline that centres the font's
// ascent and descent; every character starts on a whole pixel.
juce::GlyphArrangement TimeDisplay::setText (const juce::String& text, juce::Rectangle<int> box, float height) const
{
    const auto font = FaceFont::at (height);
    const float tracking = 0.04f * height;

    const float ascent = font.getAscent(), descent = font.getDescent();
    const int baseline = roundHalfAway ((float) (box.getY() + box.getHeight() / 2) + ascent / (ascent + descent) * height
                                        - height / 2.0f);
    float x = (float) (box.getX() + box.getWidth() / 2) - trackedTextWidth (font, text, tracking) / 2.0f;

    juce::GlyphArrangement glyphs;
    for (int i = 0; i < text.length(); ++i)
    {
        const auto character = juce::String::charToString (text[i]);
        glyphs.addLineOfText (font, character, (float) roundHalfAway (x), (float) baseline);
        x += (float) measureTextWidthPx (font, character) + (i + 1 < text.length() ? trackingAfter (text[i], tracking) : 0.0f);
    }
    return glyphs;
}

//==============================================================================

void TimeDisplay::doubleClick (juce::Point<int> position)
{
    if (view.displayTimeMode() != 1)
        return;
    if (! isOnDisplayForEdit (position))
        return;
    if (field != nullptr)
        return;

    beginEdit();
}

// The display moved one pixel right and down, its left and top edges excluded.
bool TimeDisplay::isOnDisplayForEdit (juce::Point<int> p) const
{
    const auto d = mapDesign (design::display);
    return d.getX() < p.x && p.x <= d.getRight() && d.getY() < p.y && p.y <= d.getBottom();
}

void TimeDisplay::beginEdit()
{
    if (field != nullptr)
        return;

    field = std::make_unique<MsInlineEditor>();
    auto& typed = *field;

    const juce::WeakReference<TimeDisplay> safeThis (this);
    typed.onCommit = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->commitEdit();
    };
    typed.onCancel = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->postEndEdit();
    };

    typed.setMultiLine (false);
    typed.setReturnKeyStartsNewLine (false);
    typed.setEscapeAndReturnKeysConsumed (true);
    typed.setWantsKeyboardFocus (true);
    typed.setJustification (juce::Justification::centred);
    typed.setLookAndFeel (&fieldLook);
    typed.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    typed.setBorder (juce::BorderSize<int> (0));
    typed.setIndents (0, 0);
    typed.setInputRestrictions (maxTypedDigits, "0123456789");

    const double v = juce::jlimit (0.0, 1.0, timeKnob.getValue());
    // The digits as the display shows them: its font, height and face colour.
    const auto displayDigits = textColour();
    typed.setFont (FaceFont::at (textHeight()));
    typed.setColour (juce::TextEditor::textColourId, displayDigits);
    typed.setColour (juce::CaretComponent::caretColourId, displayDigits);
    typed.setText (juce::String (roundHalfAway (v * 1999.0 + 1.0)), false);
    typed.applyFontToAllText (FaceFont::at (textHeight()));
    typed.applyColourToAllText (displayDigits);
    typed.selectAll();

    typed.onFocusLost = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->postEndEdit();
    };

    window.addAndMakeVisible (typed);
    typed.setBounds (fieldBounds());
    // The display's own text goes: the field's digits take its place.
    repaintDisplayRect (8);

    juce::MessageManager::callAsync ([safeThis]
    {
        if (safeThis != nullptr && safeThis->field != nullptr && safeThis->window.isShowing())
            safeThis->field->grabKeyboardFocus();
    });
}

void TimeDisplay::commitEdit()
{
    if (field == nullptr)
        return;

    // The host may have switched to HOST mode while the field was open: a millisecond number
    // would then land on the note scale, so the field is only cancelled.
    if (view.displayTimeMode() != 1)
    {
        postEndEdit();
        return;
    }

    const int n = parseMilliseconds (field->getText());
    if (n == 0)
    {
        field->selectAll();
        field->grabKeyboardFocus();
        return;
    }

    {
        // A typed time is an edit of its own, like a knob's typed value: one undo step, and a
        // gesture the host sees begin and end.
        const juce::Slider::ScopedDragNotification gesture (timeKnob);
        timeKnob.setValue ((n - 1) / 1999.0, juce::sendNotificationSync);
    }
    updateText();
    repaintDisplayRect (6);
    postEndEdit();
}

void TimeDisplay::postEndEdit()
{
    juce::MessageManager::callAsync ([safeThis = juce::WeakReference<TimeDisplay> (this)]
    {
        if (safeThis != nullptr)
            safeThis->endEdit();
    });
}

void TimeDisplay::endEdit()
{
    if (field == nullptr)
        return;

    window.removeChildComponent (field.get());
    field->setLookAndFeel (nullptr);
    field.reset();

    repaintDisplayRect (8);
}

// The display moved by (1, 1), grown on every side and limited to the window.
void TimeDisplay::repaintDisplayRect (int expansion)
{
    const auto area = mapDesign (design::display).translated (1, 1).expanded (expansion).getIntersection (window.getLocalBounds());
    if (! area.isEmpty())
        window.repaint (area);
}

// Centred in the display's ms-mode text box.
juce::Rectangle<int> TimeDisplay::fieldBounds() const
{
    const float s = view.layoutTransform().scale;
    const auto area = mapDesign (design::display);
    const int p = roundHalfAway (18.0 * s);
    const int u = roundHalfAway (12.0 * s);
    const int q = std::max (0, area.getWidth() - 2 * p);
    const int v = std::max (0, area.getHeight() - 2 * u);

    const int width = std::max (48, roundHalfAway (0.38 * q));
    // Tall enough for the display's own digits, within the display's text box.
    const int digitsHeight = std::min (v, (int) std::ceil (FaceFont::at (textHeight()).getHeight()) + 4);
    const int height = std::max ({ 24, roundHalfAway (0.55 * v), digitsHeight });
    return { area.getX() + p + 1 + roundHalfAway (6.0 * s) + (q - width) / 2,
             area.getY() + u + 1 + (v - height) / 2,
             width, height };
}

void TimeDisplay::placeField()
{
    if (field != nullptr)
        field->setBounds (fieldBounds());
}
