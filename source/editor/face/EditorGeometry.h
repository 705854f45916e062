#pragma once

#include <juce_graphics/juce_graphics.h>

// The face's geometry. Everything is given in design pixels, the pixel grid of the
// background picture (2133 x 1163), and mapped to the window by one uniform scale and a
// centring offset.
namespace ferrovane::design
{
// Design canvas used when the background picture is missing or empty.
constexpr int fallbackWidth = 2048;
constexpr int fallbackHeight = 1116;

// Controls (x, y, w, h).
inline const juce::Rectangle<float> timeKnob { 399.0f, 318.0f, 265.0f, 265.0f };
inline const juce::Rectangle<float> feedbackKnob { 1324.0f, 321.0f, 259.0f, 259.0f };
inline const juce::Rectangle<float> mixKnob { 1694.0f, 320.0f, 263.0f, 263.0f };
inline const juce::Rectangle<float> stereoKnob { 1449.0f, 814.0f, 253.0f, 253.0f };
inline const juce::Rectangle<float> lpfKnob { 369.0f, 887.0f, 119.0f, 119.0f };
inline const juce::Rectangle<float> hpfKnob { 104.0f, 888.0f, 119.0f, 119.0f };
inline const juce::Rectangle<float> outGainKnob { 1895.0f, 904.0f, 119.0f, 119.0f };
inline const juce::Rectangle<float> lofiAmtKnob { 631.0f, 896.0f, 121.0f, 121.0f };
inline const juce::Rectangle<float> lrOffsetKnob { 1190.0f, 973.0f, 99.0f, 99.0f };
inline const juce::Rectangle<float> filterLinkKnob { 268.0f, 906.0f, 58.0f, 58.0f };

inline const juce::Rectangle<float> pingPongSwitch { 1106.0f, 315.0f, 82.0f, 26.0f };
inline const juce::Rectangle<float> lofiSwitch { 550.0f, 801.0f, 106.0f, 31.0f };
inline const juce::Rectangle<float> lofiPlusIndicator { 716.0f, 818.0f, 129.0f, 72.0f };
inline const juce::Rectangle<float> xWideSwitch { 1120.0f, 895.0f, 103.0f, 32.0f };
inline const juce::Rectangle<float> duckSwitch { 877.5f, 928.0f, 182.0f, 56.0f };
inline const juce::Rectangle<float> hostModeButton { 78.0f, 230.0f, 144.0f, 45.0f };
inline const juce::Rectangle<float> msModeButton { 244.0f, 230.0f, 132.0f, 42.0f };
inline const juce::Rectangle<float> tapButton { 670.0f, 226.0f, 129.0f, 76.0f };
inline const juce::Rectangle<float> powerSwitch { 105.0f, 123.0f, 190.0f, 62.0f };

inline const juce::Rectangle<float> inputMeter { 170.1f, 360.0f, 17.0f, 242.0f };
inline const juce::Rectangle<float> outputMeter { 247.32f, 360.0f, 17.0f, 242.0f };

// Painted areas.
inline const juce::Rectangle<float> presetBar { 514.0f, 120.0f, 866.0f, 71.0f };
inline const juce::Rectangle<float> display { 758.0f, 426.0f, 487.0f, 99.0f };
inline const juce::Rectangle<float> displayFrame { 758.0f, 421.0f, 487.0f, 99.0f };
inline const juce::Rectangle<float> monoWarningBadge { 1138.0f, 778.0f, 320.0f, 52.0f };
inline const juce::Rectangle<float> dangerLabel { 1428.0f, 598.0f, 140.0f, 32.0f };
inline const juce::Rectangle<float> unlockCue { 700.0f, 343.0f, 650.0f, 220.0f };

// The window's first size as a fraction of the design canvas (960 x 523 for 2133 x 1163).
inline constexpr float initialScale = 0.45f;

// Window-size rules: the initial size, the limits and the aspect ratio follow the design
// canvas (products in float, rounded halves to even like juce::roundToInt).
struct WindowSizeRules
{
    int initialWidth = 0, initialHeight = 0;
    int minWidth = 0, minHeight = 0;
    int maxWidth = 0, maxHeight = 0;
    double aspectRatio = 1.0;

    static WindowSizeRules forDesign (int designWidth, int designHeight);

    // A stored size limited per axis to the limits (so it keeps its own proportions).
    juce::Point<int> clampStoredSize (int width, int height) const;
};

// Uniform scale and centring offset that fit the design canvas into a window.
struct LayoutTransform
{
    float scale = 1.0f;
    int offsetX = 0, offsetY = 0;

    static LayoutTransform fit (int designWidth, int designHeight, int windowWidth, int windowHeight);

    // (roundToInt(x·s) + ox, roundToInt(y·s) + oy, roundToInt(w·s), roundToInt(h·s)).
    juce::Rectangle<int> map (juce::Rectangle<float> designRect) const;
};

// Rectangle grown by the given margins on each side (width and height not below 0).
juce::Rectangle<int> growRect (juce::Rectangle<int> r, int left, int top, int right, int bottom);
} // namespace ferrovane::design
