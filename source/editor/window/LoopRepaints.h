#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The repaints the UI loop and the running game ask of the window, each told to an observer
// that tests and benchmarks set to see what a tick repaints.
class LoopRepaints
{
public:
    explicit LoopRepaints (juce::Component& windowToRepaint) : window (windowToRepaint) {}

    // Repaints an area of the window (window pixels); an empty area repaints nothing.
    void area (juce::Rectangle<int> windowArea);
    // A child repaints only itself; the observer hears of its bounds.
    void child (juce::Component& childToRepaint);

    // Told of every area repainted through this object.
    std::function<void (juce::Rectangle<int>)> observer;

private:
    juce::Component& window;
};
