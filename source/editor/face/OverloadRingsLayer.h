#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The overload rings' place in the window: a child that lies over every control of the face
// and under everything opened over the face later (the preset browser, the name prompts, the
// confirm cards), which are added after it. Painted over the window's children, as they were
// before, the rings would cut through those overlays. It takes no clicks, no keyboard focus
// and is no part of what screen readers meet; what it draws is the window's own drawing in
// window pixels.
class OverloadRingsLayer : public juce::Component
{
public:
    using Draw = std::function<void (juce::Graphics&)>;

    explicit OverloadRingsLayer (Draw drawInWindowPixels);

    void paint (juce::Graphics&) override;

private:
    Draw draw;
};
