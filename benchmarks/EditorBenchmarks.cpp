#include "BenchmarkWindow.h"
#include "editor/pictures/ScaledPictureCache.h"

// The cost of painting the whole window (face, knobs, switches, meters) into an image, as
// a host's repaint of the full window does, at the initial size, at twice it and at the
// largest size. The first paint at a size, which resamples the pictures, is not counted.
namespace
{
void BM_EditorFullPaint (benchmark::State& state)
{
    BenchmarkWindow window ((int) state.range (0), (int) state.range (1));
    auto& editor = *window.editor;
    const auto bounds = editor.getLocalBounds();

    benchmark::DoNotOptimize (editor.createComponentSnapshot (bounds));

    for (auto _ : state)
        benchmark::DoNotOptimize (editor.createComponentSnapshot (bounds));

     state.counters["cacheMB"] = (double) ScaledPictureCache::getShared()->bytesHeld() / (1024.0 * 1024.0);
}

BENCHMARK (BM_EditorFullPaint)->Args ({ 960, 523 })->Args ({ 1920, 1047 })->Args ({ 3200, 1744 })->Unit (benchmark::kMillisecond);

// The same full repaint as the window's peer does it: into the back buffer it keeps between
// paints, so no image is allocated and cleared per frame.
void BM_EditorRepaintIntoKeptBuffer (benchmark::State& state)
{
    BenchmarkWindow window ((int) state.range (0), (int) state.range (1));
    window.repaintFrame(); // resamples the pictures for this size

    for (auto _ : state)
        window.repaintFrame();
}

BENCHMARK (BM_EditorRepaintIntoKeptBuffer)->Args ({ 960, 523 })->Args ({ 1920, 1047 })->Args ({ 3200, 1744 })->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
