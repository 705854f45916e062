// Cost of painting the face's warning layers at the initial window size (0.45) and the
// largest (1.5), each into an image the size of its repaint area, and of working out the
// DANGER label's repaint area (the UI loop asks for it every second tick while it glows).

#include "editor/face/FaceWarnings.h"
#include "editor/pictures/FontResolver.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Holds a function, not a font, so no font is made at program start before main has set JUCE up.
// The area and drawing calls share it, so both work from the same typeface.
const FaceWarnings::FontSource faceFont = [] (float h) { return FontResolver::makeFont ("Helvetica Neue", h); };

// Window geometry for one scale plus an image reused between paints. Scale 0.45 turns the 2133 x
// 1163 face into a 960 x 523 window.
struct Scene
{
    explicit Scene (float scale)
        : window (0, 0, juce::roundToInt (2133.0f * scale), juce::roundToInt (1163.0f * scale)),
          transform (FaceWarnings::Transform::fit (2133, 1163, window.getWidth(), window.getHeight())),
          knob (transform.map (ferrovane::design::feedbackKnob))
    {
    }

    // Paints through a context placed so that area's top-left lands on the image's origin.
    template <typename Draw>
    void paintInto (juce::Rectangle<int> area, Draw&& draw)
    {
        // Allocates on the first paint only, as each benchmark keeps its area fixed for the whole
        // run.
        if (image.getWidth() != area.getWidth() || image.getHeight() != area.getHeight())
            image = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        // Wipes the previous frame, or translucent drawing would pile up from one iteration to the
        // next. The wipe is part of the measured time.
        image.clear (image.getBounds());
        juce::Graphics g (image);
        // With an area at (300, 200), the window point (300, 200) lands on pixel (0, 0), so the
        // drawing code can keep using window coordinates.
        g.setOrigin (-area.getPosition());
        draw (g);
    }

    // The order of these members matters: the transform is initialised from the window, and the
    // knob from the transform.
    juce::Rectangle<int> window;
    FaceWarnings::Transform transform;
    juce::Rectangle<int> knob;
    juce::Image image;
};

// Benchmark arguments are integers, so scales are passed in hundredths: 45 means 0.45.
float scaleArg (const benchmark::State& state) { return (float) state.range (0) / 100.0f; }

void BM_DangerLabelGlowing (benchmark::State& state)
{
    Scene scene (scaleArg (state));
    const auto area = FaceWarnings::dangerLabelArea (scene.transform, faceFont, scene.window);
    for (auto _ : state)
        scene.paintInto (area, [&] (juce::Graphics& g) { FaceWarnings::drawDangerLabel (g, scene.transform, faceFont, 1.1f); });
}

// Differs from the glowing case only in the last drawing argument, 0.5 against 1.1, so the gap
// between the two timings is the cost of the glow.
void BM_DangerLabelDark (benchmark::State& state)
{
    Scene scene (scaleArg (state));
    const auto area = FaceWarnings::dangerLabelArea (scene.transform, faceFont, scene.window);
    for (auto _ : state)
        scene.paintInto (area, [&] (juce::Graphics& g) { FaceWarnings::drawDangerLabel (g, scene.transform, faceFont, 0.5f); });
}

void BM_DangerLabelArea (benchmark::State& state)
{
    Scene scene (scaleArg (state));
    for (auto _ : state)
        benchmark::DoNotOptimize (FaceWarnings::dangerLabelArea (scene.transform, faceFont, scene.window));
}

// The area is worked out once, outside the timing, and serves all values of t.
void BM_OverloadRings (benchmark::State& state)
{
    Scene scene (scaleArg (state));
    const auto area = FaceWarnings::overloadRingsArea (scene.knob, scene.transform.scale, scene.window);
    double t = 0.0;
    for (auto _ : state)
    {
        scene.paintInto (area, [&] (juce::Graphics& g) { FaceWarnings::drawOverloadRings (g, scene.knob, 1.1f, t); });
        // Moves the animation on, so the result averages over many phases and not one repeated
        // frame.
        t += 0.1;
    }
}

void BM_MonoWarning (benchmark::State& state)
{
    Scene scene (scaleArg (state));
    const auto area = FaceWarnings::monoWarningArea (scene.transform, faceFont, scene.window);
    double t = 0.0;
    for (auto _ : state)
    {
        scene.paintInto (area, [&] (juce::Graphics& g) { FaceWarnings::drawMonoWarning (g, scene.transform, faceFont, t); });
        t += 0.05;
    }
}

void BM_UnlockCue (benchmark::State& state)
{
    Scene scene (scaleArg (state));
    const auto area = FaceWarnings::unlockCueArea (scene.transform, scene.window);
    double t = 0.0;
    for (auto _ : state)
    {
        scene.paintInto (area, [&] (juce::Graphics& g) { FaceWarnings::drawUnlockCue (g, scene.transform, 1.0f, t); });
        // This cue is stepped by 100 per frame, where the other animations use fractions.
        t += 100.0;
    }
}
} // namespace

BENCHMARK (BM_DangerLabelGlowing)->Arg (45)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DangerLabelDark)->Arg (45)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DangerLabelArea)->Arg (45)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_OverloadRings)->Arg (45)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MonoWarning)->Arg (45)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_UnlockCue)->Arg (45)->Arg (150)->Unit (benchmark::kMicrosecond);

// Written out in place of BENCHMARK_MAIN because the scenes do not initialise JUCE themselves: gui
// has to outlive all the benchmarks.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
