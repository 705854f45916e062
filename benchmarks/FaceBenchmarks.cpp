#include "../tests/editor/EditorTestAccess.h"
#include "editor/PluginEditor.h"
#include "../tests/editor/EditorTestAccess.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// The face's own costs at 960 x 523: one idle tick of the UI loop (which should repaint
// nothing), the layers the face paints over the background (preset bar, display text,
// LoFi+ indicator and the warning layers), and the whole window's paint for comparison.
namespace
{
struct Window
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::TemporaryFile home { "ferrovane-bench-home" };
    std::unique_ptr<FerrovaneAudioProcessor> processor;
    std::unique_ptr<FerrovaneAudioProcessorEditor> editor;
    int repaints = 0;

    Window()
    {
        // The window's settings file belongs to a throw-away home folder.
        home.getFile().createDirectory();
        ::setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");

        processor = std::make_unique<FerrovaneAudioProcessor>();
        if (auto* lofiOn = processor->apvts.getParameter ("lofiOn"))
            lofiOn->setValueNotifyingHost (1.0f);
        processor->presets().setModified (true);
        editor.reset (dynamic_cast<FerrovaneAudioProcessorEditor*> (processor->createEditor()));
        editor->setSize (960, 523);
        inside (*editor).onLoopRepaint() = [this] (juce::Rectangle<int>) { ++repaints; };

        // Settle: the first ticks apply the enable pass, pick up the meters and the switches;
        // one paint records what the bar and the indicator show.
        for (int i = 0; i < 8; ++i)
            inside (*editor).tickUiLoop();
        editor->createComponentSnapshot (editor->getLocalBounds());
        repaints = 0;
    }

    ~Window()
    {
        editor.reset();
        processor.reset();
        home.getFile().deleteRecursively();
    }
};

void BM_UiLoopIdleTick (benchmark::State& state)
{
    Window w;
    for (auto _ : state)
        inside (*w.editor).tickUiLoop();
    state.counters["repaints"] = w.repaints;
}
BENCHMARK (BM_UiLoopIdleTick)->Unit (benchmark::kMicrosecond);

// Paints into one 960 x 523 picture per iteration.
template <typename PaintFunction>
void paintLoop (benchmark::State& state, PaintFunction&& paintOnce)
{
    Window w;
    juce::Image image (juce::Image::ARGB, 960, 523, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        paintOnce (*w.editor, g);
    }
}

void BM_FaceLayersPaint (benchmark::State& state)
{
    paintLoop (state, [] (FerrovaneAudioProcessorEditor& e, juce::Graphics& g) { inside (e).paintFaceLayers (g); });
}
BENCHMARK (BM_FaceLayersPaint)->Unit (benchmark::kMicrosecond);

void BM_WholeWindowPaint (benchmark::State& state)
{
    paintLoop (state, [] (FerrovaneAudioProcessorEditor& e, juce::Graphics& g) { e.paintEntireComponent (g, true); });
}
BENCHMARK (BM_WholeWindowPaint)->Unit (benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
