#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The plug-in's window as a host shows it: created through the hosted instance, put on the
// screen, resized by the host and closed again, several times, while the audio thread keeps
// processing. Needs a display: the harness runs these under xvfb-run and skips them
// elsewhere.

using host::Format;

namespace
{
// Every deferral the window makes (posted calls, a value bubble's 2000 ms hide delay).
constexpr int longestDeferralMs = 2500;

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p)
    {
        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            while (running)
            {
                buffer.clear();
                buffer.setSample (0, 0, 0.5f);
                plugin.processBlock (buffer, midi);
                ++blocks;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace

class HostedEditor : public ::testing::TestWithParam<Format>
{
};

TEST_P (HostedEditor, OpensResizesAndClosesWhileProcessing)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display: run the harness under xvfb-run";

    juce::String error;
    auto plugin = host::loadPlugin (GetParam(), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);
    ASSERT_TRUE (plugin->hasEditor());

    AudioThread audio (*plugin);

    juce::Rectangle<int> sizeAtClose;

    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        if (! sizeAtClose.isEmpty())
            EXPECT_EQ (editor->getLocalBounds(), sizeAtClose) << "the window reopens at its last size";
        else
            EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 960.0 / 523.0, 0.01);

        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (i % 2 == 0 ? 150 : 10);

        if (i == 2)
        {
            editor->setSize (1200, 654);
            pump (150);
            EXPECT_EQ (editor->getWidth(), 1200);
            sizeAtClose = editor->getLocalBounds();
        }

        plugin->editorBeingDeleted (editor.get());
        editor.reset();
        pump (i % 3 == 0 ? 0 : 20);
    }

    pump (longestDeferralMs);
    EXPECT_GT (audio.blocks.load(), 10);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& info)
                          { return std::string (host::formatName (info.param)); });
