#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The story ending's sky: a base colour over the whole window, with three faint nebula bands
// (ellipses turned by -18 degrees about the window's centre) laid over it, each a tint at a
// small alpha, and optionally a white wash over all of it.
//
// The bands never move, and over a flat base every pixel's colour depends only on how much
// of each band covers it. So, once per window size, the window is cut into runs of pixels
// that share that coverage (to 1/16 of a band), and every run takes, opaquely, the colour the
// frame's alphas give it: nothing is blended.
//
// The colours pulse slowly, by a level or two a second, so an unwashed sky is kept as a picture
// for the window size in which a frame refills only the runs whose colour has changed, and the
// picture is then copied to the window. A washed sky (the flash, changing on every frame) is
// filled run by run straight into the window. A context that scales (a high-density display)
// gets the bands drawn as outlines instead.
class EndingSky
{
public:
    static constexpr int bandCount = 3;

    // Lays the bands out for a window of this size and finds the runs.
    void layOut (int width, int height);

    struct Colours
    {
        juce::Colour base;                         // opaque
        std::array<juce::Colour, bandCount> tints; // opaque
        std::array<float, bandCount> alphas {};    // each band's alpha where it covers fully
        float wash = 0.0f;                         // alpha of white over the whole sky
    };

    // Fills the whole window, or only the pixels inside area.
    void paint (juce::Graphics& g, const Colours& colours);
    void paint (juce::Graphics& g, const Colours& colours, juce::Rectangle<int> area);

    // Lets the kept picture go (the sky is not showing); the next frame makes it again.
    void releasePicture();

    // Colour of a pixel that each band covers by coverage[i] (0..1).
    static juce::Colour colourAt (const Colours& colours, const std::array<float, bandCount>& coverage);

    const std::array<juce::Path, bandCount>& bandOutlines() const { return bands; }
    size_t runCount() const { return runs.size(); }

private:
    static constexpr int coverageSteps = 16;

    struct Group
    {
        std::array<float, bandCount> coverage {};
        size_t begin = 0, end = 0; // its runs
    };

    void paintRuns (juce::Graphics&, const Colours&, juce::Rectangle<int> area) const;
    void paintPicture (juce::Graphics&, const Colours&, juce::Rectangle<int> area);
    void paintOutlines (juce::Graphics&, const Colours&, juce::Rectangle<int> area) const;

    int width = 0, height = 0;
    std::array<juce::Path, bandCount> bands;
    std::vector<juce::Rectangle<int>> runs; // in the groups' order
    std::vector<Group> groups;

    juce::Image picture;                   // the unwashed sky at the window's size, when kept
    std::vector<juce::uint32> groupPixels; // each group's pixel in it; 0 = not yet written
};
