#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The display's typed millisecond field: a one-line text editor that reports Return and
// Escape (without modifier keys) through two callbacks. The display (face/TimeDisplay.h)
// opens it on a double-click in ms mode and closes it with TimeDisplay::endEdit().
class MsInlineEditor : public juce::TextEditor
{
public:
    MsInlineEditor() : juce::TextEditor (juce::String()) {}

    ~MsInlineEditor() override
    {
        onCommit = nullptr;
        onCancel = nullptr;
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        const auto modifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                               | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;
        const bool plain = ! key.getModifiers().testFlags (modifiers);

        if (plain && key.getKeyCode() == juce::KeyPress::escapeKey)
        {
            if (onCancel != nullptr)
                onCancel();
            return true;
        }

        if (plain && key.getKeyCode() == juce::KeyPress::returnKey)
        {
            if (onCommit != nullptr)
                onCommit();
            return true;
        }

        return juce::TextEditor::keyPressed (key);
    }

    std::function<void()> onCommit;
    std::function<void()> onCancel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsInlineEditor)
};
