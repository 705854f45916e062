#include "editor/PluginEditor.h"
#include "editor/ScaledPictureCache.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// The cost of painting the whole window (face, knobs, switches, meters) into an image, as
// a host's repaint of the full window does, at the initial size, at twice it and at the
// largest size. The first paint at a size, which resamples the pictures, is not counted.
namespace
{
struct Window
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::File home;
    std::unique_ptr<FerrovaneAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    Window()
    {
        // The window reads and writes its settings file in the home folder: use a fresh one.
        char pattern[] = "/tmp/ferrovane-bench-XXXXXX";
        if (::mkdtemp (pattern) != nullptr)
        {
            home = juce::File (pattern);
            ::setenv ("HOME", pattern, 1);
            ::unsetenv ("XDG_CONFIG_HOME");
        }

        processor = std::make_unique<FerrovaneAudioProcessor>();
        processor->inputMeterDb = -12.0f;
        processor->outputMeterDb = -30.0f;
        editor.reset (processor->createEditor());
    }

    ~Window()
    {
        editor.reset();
        processor.reset();
        home.deleteRecursively();
    }
};

void BM_EditorFullPaint (benchmark::State& state)
{
    Window window;
    auto& editor = *window.editor;
    editor.setSize ((int) state.range (0), (int) state.range (1));
    const auto bounds = editor.getLocalBounds();

    benchmark::DoNotOptimize (editor.createComponentSnapshot (bounds));

    for (auto _ : state)
        benchmark::DoNotOptimize (editor.createComponentSnapshot (bounds));

     state.counters["cacheMB"] = (double) ScaledPictureCache::getShared()->bytesHeld() / (1024.0 * 1024.0);
}

BENCHMARK (BM_EditorFullPaint)->Args ({ 960, 523 })->Args ({ 1920, 1047 })->Args ({ 3200, 1744 })->Unit (benchmark::kMillisecond);

// Not inlined, so that a profiler can tell the measured frames from the set-up.
__attribute__ ((noinline)) void repaintFrame (juce::Component& editor, juce::Image& buffer)
{
    juce::Graphics g (buffer);
    editor.paintEntireComponent (g, true);
}

// The same full repaint as the window's peer does it: into the back buffer it keeps between
// paints, so no image is allocated and cleared per frame.
void BM_EditorRepaintIntoKeptBuffer (benchmark::State& state)
{
    Window window;
    auto& editor = *window.editor;
    editor.setSize ((int) state.range (0), (int) state.range (1));
    juce::Image buffer (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    {
        juce::Graphics g (buffer);
        editor.paintEntireComponent (g, true);
    }

    for (auto _ : state)
        repaintFrame (editor, buffer);
}

BENCHMARK (BM_EditorRepaintIntoKeptBuffer)->Args ({ 960, 523 })->Args ({ 1920, 1047 })->Args ({ 3200, 1744 })->Unit (benchmark::kMillisecond);
} // namespace


BENCHMARK_MAIN();
