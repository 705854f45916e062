#pragma once

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// The plug-in with its window open, as a host shows it, with its settings in a fresh home
// folder, and a back buffer the window is repainted into as its peer does (the buffer is
// kept between paints, so no image is allocated and cleared per frame).
struct BenchmarkWindow
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::File home;
    std::unique_ptr<FerrovaneAudioProcessor> processor;
    std::unique_ptr<FerrovaneAudioProcessorEditor> editor;
    juce::Image buffer;

    BenchmarkWindow (int width, int height)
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
        editor.reset (dynamic_cast<FerrovaneAudioProcessorEditor*> (processor->createEditor()));
        editor->setSize (width, height);
        buffer = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    }

    ~BenchmarkWindow()
    {
        editor.reset();
        processor.reset();
        home.deleteRecursively();
    }

    // Not inlined, so that a profiler can tell the measured frames from the set-up.
    __attribute__ ((noinline)) void repaintFrame()
    {
        juce::Graphics g (buffer);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (buffer.getPixelData());
    }

    // The areas the window asked to repaint, painted as its peer paints them: clipped to them.
    __attribute__ ((noinline)) void repaintFrame (const juce::RectangleList<int>& areas)
    {
        juce::Graphics g (buffer);
        if (g.reduceClipRegion (areas))
            editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (buffer.getPixelData());
    }
};
