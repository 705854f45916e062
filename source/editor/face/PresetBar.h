#pragma once

#include "PresetBarLayout.h"
#include "editor/face/EditorGeometry.h"

#include <juce_graphics/juce_graphics.h>

class FerrovaneAudioProcessor;

// The preset bar at the top of the face: previous and next arrows, the preset name with its
// modified mark, "A / B" with the active letter lit, undo and redo (bright only while
// available), the gear and the update dot. It draws itself from the processor's present
// preset and the values the window passes in, keeps the seven hit rectangles its last paint
// placed, acts on clicks there and tells the window which menu a click opens.
class PresetBar
{
public:
    explicit PresetBar (FerrovaneAudioProcessor&);

    // What the bar shows on the display, or will show once the repaints asked for are
    // painted. A paint that draws part of the bar from another state (the window repaints a
    // knob beside it, or the whole window) leaves the bar mixed: `stale`.
    struct Shown
    {
        bool painted = false; // false until a paint has drawn the bar
        bool stale = false;
        juce::String name;
        bool modified = false;
        int abSlot = 0;
        bool operator== (const Shown& o) const { return name == o.name && modified == o.modified && abSlot == o.abSlot; }
        bool operator!= (const Shown& o) const { return ! operator== (o); }
    };

    // What a paint draws from besides the preset: where the face sits, the window's bounds,
    // the area the loop repaints for the bar (the bar and its glow), whether undo and redo
    // are shown available and whether an update waits.
    struct Inputs
    {
        ferrovane::design::LayoutTransform transform;
        juce::Rectangle<int> window;
        juce::Rectangle<int> repaintArea;
        bool canUndo = false, canRedo = false;
        bool updateAvailable = false;
    };

    void paint (juce::Graphics&, const Inputs&);

    // Hit rectangles in window pixels, stored by every paint; empty until the first paint.
    struct Areas
    {
        juce::Rectangle<int> prev, next, name, ab, undo, redo, gear;
    };
    const Areas& areas() const { return hitAreas; }

    // A release of the mouse button (without a drag) at a point: previous, next, A/B, undo
    // and redo act on the processor (`acted`: the window repaints whole, also when undo or
    // redo had nothing to do); the name and the gear ask the window to open their menus.
    enum class Click
    {
        none,
        acted,
        openBrowser,
        openGearMenu
    };
    Click click (juce::Point<int>);

    // Whether the point is on an area that acts now (the pointing hand): undo and redo only
    // while there is something to take back or bring back.
    bool actsAt (juce::Point<int>) const;

    // The UI loop's look at the preset: true when the bar must be repainted whole, because
    // the preset's name, modified mark or A/B slot no longer match what it shows, or a paint
    // left it mixed. What it shows is then taken as the present state.
    bool takeStateChange();

    const Shown& shown() const { return shownState; }

    // The bar's fonts and text widths, fitted to the scale and the name, kept between paints.
    struct Measurements
    {
        // Inputs.
        float scale = -1.0f;
        int offsetX = 0, offsetY = 0;
        juce::Rectangle<int> bounds;
        juce::String name;

        // Results.
        juce::Font font { juce::FontOptions() }, undoFont { juce::FontOptions() }, redoFont { juce::FontOptions() },
            gearFont { juce::FontOptions() };
        PresetBarLayout layout;
        float widthA = 0.0f, widthSlash = 0.0f, widthB = 0.0f, widthSpace = 0.0f;

        bool matches (float s, int ox, int oy, juce::Rectangle<int> b, const juce::String& n) const
        {
            return juce::exactlyEqual (scale, s) && offsetX == ox && offsetY == oy && bounds == b && name == n;
        }
    };
    const Measurements& measurements() const { return fitted; }

private:
    Shown readState() const;
    void keepWhatTheBarShows (const Shown& drawn, bool touchesBar);
    void fit (const Inputs&, const juce::String& name);

    FerrovaneAudioProcessor& processor;
    Areas hitAreas;
    Shown shownState;
    Measurements fitted;

    JUCE_DECLARE_NON_COPYABLE (PresetBar)
};
