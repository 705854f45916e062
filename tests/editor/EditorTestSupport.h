#pragma once

#include "WidgetTestSupport.h"
#include "editor/PluginEditor.h"
#include "EditorTestAccess.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A processor with stereo buses and a user's home in a fresh temporary folder, so that the
// window's settings file ($HOME/.config/Mossgrove Audio/MGA Ferrovane.settings) is real and
// belongs to the test. Editors are created through the processor's createEditor(), as a
// host does, and painted or driven without a display.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    FerrovaneAudioProcessorEditor& openEditor();
    void closeEditor();

    void setPlain (const char* parameterId, float plainValue);
    float raw (const char* parameterId) const;
    bool isOn (const char* parameterId) const { return raw (parameterId) > 0.5f; }

    juce::File settingsFile() const;
    void writeSettings (const juce::StringPairArray& values) const;

    // Runs the message loop (timer ticks, posted calls) until the condition holds or the time
    // is up; returns the condition's last value. The time only bounds a failure.
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = widgettest::waitBoundMs);
    // Delivers what is posted (clicks, calls), runs the open window's UI loop the given number
    // of times, as its timer would, and delivers what those ticks posted. The window's own
    // timer may add ticks of its own meanwhile.
    void pumpTicks (int ticks);
    // Clicks the HOST and ms buttons in the order that unlocks the hidden game.
    static void pressUnlockOrder (FerrovaneAudioProcessorEditor&);

    // Copies the parameters into the state tree now, so that pending changes are recorded
    // in the current undo transaction.
    void flushParametersToTree();

    juce::File home;
    std::unique_ptr<FerrovaneAudioProcessor> processor;
    std::unique_ptr<FerrovaneAudioProcessorEditor> editor;

private:
    juce::String savedHome;
};
