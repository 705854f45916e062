#include "EditorTestSupport.h"

#include <thread>

// Windows on a real (virtual) display: editors opened and closed in quick succession, with
// work posted to the message queue at the moment they go, must never be reached by that
// work afterwards.

namespace
{
// Long enough for every deferral the window makes (posted calls, the value bubble's
// hide delay of 2000 ms).
constexpr int longestDeferralMs = 2500;

class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::Component* content)
        : juce::DocumentWindow ("MGA Ferrovane", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (false);
        setContentNonOwned (content, true);
        setVisible (true);
    }
};
} // namespace

TEST_F (EditorTest, WindowsOpenAndCloseCleanlyInQuickSuccession)
{
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (i);
        auto* created = processor->createEditorIfNeeded();
        ASSERT_NE (created, nullptr);
        auto& e = dynamic_cast<FerrovaneAudioProcessorEditor&> (*created);

        // Alternate between a window of the editor's own and one of a host.
        std::unique_ptr<HostWindow> window;
        if (i % 2 == 0)
        {
            e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            e.setVisible (true);
        }
        else
        {
            window = std::make_unique<HostWindow> (&e);
        }

        // Leave posted work behind: a stereo resync, a time-mode update from the audio side,
        // a focus request of a typed entry.
        inside (e).xWideButton().triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (i % 3 == 0 ? 1 : 0); // the click may or may not have run
        inside (e).xWideButton().onClick();
        std::thread ([this, i] { setPlain ("timeMode", (float) (i % 2)); }).join();
        inside (e).mixKnob().beginInlineEdit();

        processor->editorBeingDeleted (created);
        window.reset();
        delete created;
    }

    widgettest::pumpMessages (longestDeferralMs);
    SUCCEED();
}

TEST_F (EditorTest, ClosingDuringAKnobDragWithItsValueBubble)
{
    auto& e = openEditor();
    e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    e.setVisible (true);
    widgettest::pumpMessages (100);

    widgettest::MouseDriver knob (inside (e).feedbackKnob());
    knob.down ({ 50.0f, 50.0f });
    knob.dragTo ({ 50.0f, 20.0f });
    widgettest::pumpMessages (50);
    EXPECT_GT (raw ("feedback"), 0.35f);

    closeEditor();
    widgettest::pumpMessages (longestDeferralMs);
}
