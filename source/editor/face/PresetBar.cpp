#include "PresetBar.h"

#include "FaceFont.h"
#include "LegibleSizes.h"
#include "TextMeasure.h"
#include "editor/controls/UndoableAttachments.h"
#include "engine/AudioMath.h"
#include "processor/PluginProcessor.h"

#include <cmath>

// The preset bar: previous and next arrows, the preset name with its modified mark, "A / B"
// with the active letter lit, undo and redo (bright only while available), the gear and the
// update dot. Bright elements are drawn three times: shadow, glow, face.
// It takes clicks on the areas the last paint stored: a pointing hand over the areas that
// act, and the action when the button is released there (the window never sends a release
// after a drag).

using ferrovane::roundHalfAway;

namespace
{
const juce::Colour barShadow { 0x59000000 };
const juce::Colour barGlow { 0x38B8E0FF }; // also the dim colour
const juce::Colour barFace { 0xDBB8E0FF };
const juce::Colour dimSlash { 0x38D9E0EB };
// Undo or redo with nothing to take back: dimmer than the lit symbols, still clear of the panel.
const juce::Colour unavailableSymbol { 0x70B8E0FF };
const juce::Colour updateDotFill { 0xE6FF5F5F };
const juce::Colour updateDotOutline { 0x59FFFFFF };

const juce::String undoGlyph = juce::String::charToString ((juce::juce_wchar) 0x21B6);
const juce::String redoGlyph = juce::String::charToString ((juce::juce_wchar) 0x21B7);
const juce::String gearGlyph = juce::String::charToString ((juce::juce_wchar) 0x2699);

constexpr int centredHorizontally = 4; // juce::Justification::horizontallyCentred
constexpr int centred = 36;            // juce::Justification::centred

struct Pass
{
    juce::Colour colour;
    int dx, dy;
};

// Shadow one scaled pixel down, glow one pixel right and down, face in place.
std::array<Pass, 3> threePasses (float s)
{
    return { { { barShadow, 0, roundHalfAway (s) }, { barGlow, 1, 1 }, { barFace, 0, 0 } } };
}

void drawOnePass (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> r, juce::Colour colour,
                  int justification, bool ellipsis)
{
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (r);
    g.setColour (colour);
    g.drawText (text, r.toFloat(), juce::Justification (justification), ellipsis);
}

void drawThreePassText (juce::Graphics& g, float s, const juce::String& text, juce::Rectangle<int> r,
                        int justification, bool ellipsis)
{
    for (const auto& pass : threePasses (s))
        drawOnePass (g, text, r.translated (pass.dx, pass.dy), pass.colour, justification, ellipsis);
}

void drawThreePassArrow (juce::Graphics& g, float s, juce::Rectangle<int> r, bool pointsLeft)
{
    const float a = 0.55f * (float) r.getHeight();
    const float back = pointsLeft ? 0.3f * a : -0.3f * a;
    const float tip = pointsLeft ? -0.45f * a : 0.45f * a;

    for (const auto& pass : threePasses (s))
    {
        const float cx = (float) (r.getX() + pass.dx) + 0.5f * (float) r.getWidth();
        const float cy = (float) (r.getY() + pass.dy) + 0.5f * (float) r.getHeight();
        juce::Path triangle;
        triangle.addTriangle (cx + back, cy - 0.55f * a, cx + back, cy + 0.55f * a, cx + tip, cy);
        g.setColour (pass.colour);
        g.fillPath (triangle);
    }
}

// left <= x < right and top <= y < bottom; an empty rectangle contains nothing.
bool hitsBarArea (const juce::Rectangle<int>& area, juce::Point<int> p)
{
    return ! area.isEmpty() && area.contains (p);
}
} // namespace

PresetBar::PresetBar (FerrovaneAudioProcessor& p) : processor (p) {}

PresetBar::Shown PresetBar::readState() const
{
    Shown shown;
    shown.painted = true;
    shown.name = processor.presets().getCurrentName();
    shown.modified = processor.presets().isModified();
    shown.abSlot = processor.presets().getActiveABSlot();
    return shown;
}

// A paint draws whatever part of the bar its clip region covers, from the state of the moment.
// The first paint draws the bar whole (the window's first paint covers it all). After that, a
// paint that touches the bar with a state other than the one the display holds may have drawn
// only part of it (a repaint of a knob beside it, or two areas at once): the bar is mixed
// until the loop repaints it whole.
void PresetBar::keepWhatTheBarShows (const Shown& drawn, bool touchesBar)
{
    if (! shownState.painted)
        shownState = drawn;
    else if (touchesBar && drawn != shownState)
        shownState.stale = true;
}

// The texts and symbols at the face's proportions, or at the legible sizes where the
// proportions give less (the gaps between them keep the proportions).
// Heights are the fonts' own (a stand-in family's height correction included).
void PresetBar::fit (const Inputs& in, const juce::String& name)
{
    const float s = in.transform.scale;
    const float F = PresetBarLayout::fontHeightFor (s);
    const float tracking = PresetBarLayout::trackingFor (s);
    auto& cache = fitted;

    cache.scale = s;
    cache.offsetX = in.transform.offsetX;
    cache.offsetY = in.transform.offsetY;
    cache.bounds = in.window;
    cache.name = name;

    const auto textFont = FaceFont::at (F);
    cache.font = textFont.withHeight (std::max (
        textFont.getHeight(), fontHeightForInkHeight (textFont, LegibleSizes::capitalLetter, LegibleSizes::capitalHeightPx)));

    const juce::String* glyphs[] = { &undoGlyph, &redoGlyph, &gearGlyph };
    juce::Font* symbolFonts[] = { &cache.undoFont, &cache.redoFont, &cache.gearFont };
    float symbolScale = 1.0f; // one growth for all three, so that they stay alike
    for (size_t i = 0; i < std::size (glyphs); ++i)
    {
        *symbolFonts[i] = FaceFont::forText (F, *glyphs[i]);
        const float legible = fontHeightForInkWidth (*symbolFonts[i], *glyphs[i], LegibleSizes::symbolWidthPx);
        symbolScale = std::max (symbolScale, legible / symbolFonts[i]->getHeight());
    }
    for (auto* symbolFont : symbolFonts)
        *symbolFont = symbolFont->withHeight (symbolFont->getHeight() * symbolScale);

    PresetBarLayout::TextWidths widths;
    widths.name = name.isEmpty() ? 0.0f : trackedTextWidth (cache.font, name, tracking);
    widths.ab = trackedTextWidth (cache.font, "A / B", tracking);
    widths.undo = trackedTextWidth (cache.undoFont, undoGlyph, tracking);
    widths.redo = trackedTextWidth (cache.redoFont, redoGlyph, tracking);
    widths.gear = trackedTextWidth (cache.gearFont, gearGlyph, tracking);
    cache.layout = PresetBarLayout::compute (s, in.transform.offsetX, in.transform.offsetY, in.window, widths);

    cache.widthA = (float) measureTextWidthPx (cache.font, "A");
    cache.widthSlash = (float) measureTextWidthPx (cache.font, "/");
    cache.widthB = (float) measureTextWidthPx (cache.font, "B");
    cache.widthSpace = (float) measureTextWidthPx (cache.font, " ");
}

void PresetBar::paint (juce::Graphics& g, const Inputs& in)
{
    const float s = in.transform.scale;

    const auto drawn = readState();
    keepWhatTheBarShows (drawn, g.clipRegionIntersects (in.repaintArea));
    const auto name = drawn.modified ? drawn.name + " *" : drawn.name;

    auto& cache = fitted;
    if (! cache.matches (s, in.transform.offsetX, in.transform.offsetY, in.window, name))
        fit (in, name);

    const auto& layout = cache.layout;
    const auto& font = cache.font;
    hitAreas = { layout.prevArea, layout.nextArea, layout.nameArea, layout.abArea,
                 layout.undoArea, layout.redoArea, layout.gearArea };

    g.setFont (font);
    drawThreePassArrow (g, s, layout.prevArrow, true);
    drawThreePassArrow (g, s, layout.nextArrow, false);

    drawThreePassText (g, s, name, layout.nameText, centredHorizontally, true);

    // A / B: both letters dim, the active one lit on top.
    {
        const auto box = layout.abBox;
        const float wA = cache.widthA, wS = cache.widthSlash, wB = cache.widthB;
        const float gap = std::max (2.0f, 0.55f * cache.widthSpace);
        const float total = wA + gap + wS + gap + wB;
        const juce::String active = drawn.abSlot == 0 ? "A" : "B";

        if (total <= (float) box.getWidth() - 2.0f)
        {
            const float startX = (float) box.getX() + ((float) box.getWidth() - total) / 2.0f;
            auto cell = [&box] (float x, float w)
            {
                return juce::Rectangle<int> ((int) std::floor (x), box.getY(), (int) std::ceil (w), box.getHeight());
            };
            const auto cellA = cell (startX, wA);
            const auto cellS = cell (startX + wA + gap, wS);
            const auto cellB = cell (startX + wA + gap + wS + gap, wB);

            drawOnePass (g, "A", cellA, barGlow, centred, false);
            drawOnePass (g, "/", cellS, dimSlash, centred, false);
            drawOnePass (g, "B", cellB, barGlow, centred, false);
            drawThreePassText (g, s, active, drawn.abSlot == 0 ? cellA : cellB, centred, false);
        }
        else
        {
            drawOnePass (g, "A / B", box, barGlow, centredHorizontally, false);
            drawThreePassText (g, s, active, box, centredHorizontally, false);
        }
    }

    // Undo and redo: bright while available, as the UI loop last saw it (the live state until
    // the loop has looked).
    auto drawArrowGlyph = [&] (const juce::String& glyph, const juce::Font& glyphFont, juce::Rectangle<int> box,
                               bool available)
    {
        g.setFont (glyphFont);
        if (available)
            drawThreePassText (g, s, glyph, box, centredHorizontally, false);
        else
            drawOnePass (g, glyph, box, unavailableSymbol, centredHorizontally, false);
    };
    drawArrowGlyph (undoGlyph, cache.undoFont, layout.undoBox, in.canUndo);
    drawArrowGlyph (redoGlyph, cache.redoFont, layout.redoBox, in.canRedo);

    g.setFont (cache.gearFont);
    drawThreePassText (g, s, gearGlyph, layout.gearBox, centredHorizontally, false);

    if (in.updateAvailable)
    {
        const float d = std::max (8.0f * s, 5.0f);
        const juce::Rectangle<float> dot ((float) layout.gearBox.getRight() - 4.0f * s - d / 2.0f,
                                          (float) layout.inner.getY() + 6.0f * s - d / 2.0f, d, d);
        g.setColour (updateDotFill);
        g.fillEllipse (dot);
        g.setColour (updateDotOutline);
        g.drawEllipse (dot, 1.0f);
    }

    g.setFont (font);
}

//==============================================================================
bool PresetBar::actsAt (juce::Point<int> p) const
{
    const auto& a = hitAreas;
    return hitsBarArea (a.prev, p) || hitsBarArea (a.next, p) || hitsBarArea (a.name, p) || hitsBarArea (a.ab, p)
           || hitsBarArea (a.gear, p) || (hitsBarArea (a.undo, p) && processor.canUndo())
           || (hitsBarArea (a.redo, p) && processor.canRedo());
}

PresetBar::Click PresetBar::click (juce::Point<int> p)
{
    const auto& a = hitAreas;
    auto& undo = processor; // the processor guards its undo history across threads

    if (hitsBarArea (a.prev, p))
        processor.presetPrev();
    else if (hitsBarArea (a.next, p))
        processor.presetNext();
    else if (hitsBarArea (a.name, p))
        return Click::openBrowser;
    else if (hitsBarArea (a.ab, p))
        processor.abToggle();
    else if (hitsBarArea (a.undo, p))
    {
        takePendingValuesIntoHistory (processor);
        if (undo.canUndo())
            undo.undo();
    }
    else if (hitsBarArea (a.redo, p))
    {
        if (undo.canRedo())
            undo.redo();
    }
    else if (hitsBarArea (a.gear, p))
        return Click::openGearMenu;
    else
        return Click::none;

    return Click::acted;
}

// The preset's name, modified mark and A/B slot change without the window's doing (a knob
// turn marks the preset modified, the host restores a state). The repaint the loop then asks
// for draws the present state (or a newer one, which the next look sees).
bool PresetBar::takeStateChange()
{
    if (! shownState.painted)
        return false;

    const auto now = readState();
    if (! shownState.stale && now == shownState)
        return false;

    shownState = now;
    return true;
}
