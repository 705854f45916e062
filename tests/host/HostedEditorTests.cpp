#include "host/HostedEditorWindow.h"
#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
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
        host::EditorWindow window (*plugin);
        auto* editor = window.getEditor();
        ASSERT_NE (editor, nullptr);

        if (! sizeAtClose.isEmpty())
            EXPECT_EQ (editor->getLocalBounds(), sizeAtClose) << "the window reopens at its last size";
        else
            EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 960.0 / 523.0, 0.01);

        host::pumpMessages (i % 2 == 0 ? 150 : 10);

        if (i == 2)
        {
            editor->setSize (1200, 654);
            host::pumpMessages (150);
            EXPECT_EQ (editor->getWidth(), 1200);
            sizeAtClose = editor->getLocalBounds();
        }

        EXPECT_TRUE (window.close()) << "the message queue drains before the window is deleted";
        host::pumpMessages (i % 3 == 0 ? 0 : 20);
    }

    host::pumpMessages (longestDeferralMs);
    EXPECT_GT (audio.blocks.load(), 10);
}

//==============================================================================
// The window keeps the sizes the plug-in asks for, whatever the format: its initial size, the
// size kept from the last time (with its own proportions, clamped to the limits side by
// side), and a size the host gives it, which is then the one kept for the next time.
namespace
{
juce::File windowSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Mossgrove Audio")
        .getChildFile ("MGA Ferrovane.settings");
}

std::unique_ptr<juce::PropertiesFile> openWindowSettings()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return std::make_unique<juce::PropertiesFile> (windowSettingsFile(), options);
}

void storeWindowSize (std::optional<juce::Point<int>> size)
{
    windowSettingsFile().deleteFile();
    if (! size)
        return;

    auto settings = openWindowSettings();
    settings->setValue ("ui_lastW", size->x);
    settings->setValue ("ui_lastH", size->y);
    ASSERT_TRUE (settings->saveIfNeeded()) << windowSettingsFile().getFullPathName();
}

juce::Point<int> storedWindowSize()
{
    auto settings = openWindowSettings();
    return { settings->getIntValue ("ui_lastW", -1), settings->getIntValue ("ui_lastH", -1) };
}

struct WindowSizeCase
{
    const char* name;
    std::optional<juce::Point<int>> stored;   // in the settings file before the window opens
    std::optional<juce::Point<int>> hostSize; // the host's resize after it has opened
    juce::Point<int> expected;
};
} // namespace

TEST_P (HostedEditor, KeepsTheWindowSizesThePlugInAsksFor)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display: run the harness under xvfb-run";

    const WindowSizeCase cases[] = {
        { "first opening: the initial size", std::nullopt, std::nullopt, { 960, 523 } },
        { "a stored size on the aspect ratio", juce::Point<int> (1200, 654), std::nullopt, { 1200, 654 } },
        { "a stored size keeps its own proportions", juce::Point<int> (1000, 500), std::nullopt, { 1000, 500 } },
        { "a stored size beyond the limits, clamped side by side", juce::Point<int> (5000, 100), std::nullopt, { 3200, 291 } },
        { "the host's size", std::nullopt, juce::Point<int> (1200, 654), { 1200, 654 } },
        { "the host's size at the minimum", std::nullopt, juce::Point<int> (533, 291), { 533, 291 } },
    };

    juce::String error;
    auto plugin = host::loadPlugin (GetParam(), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        storeWindowSize (c.stored);
        {
            host::EditorWindow window (*plugin);
            auto* editor = window.getEditor();
            ASSERT_NE (editor, nullptr);
            host::pumpMessages (300);

            if (c.hostSize)
            {
                editor->setSize (c.hostSize->x, c.hostSize->y);
                host::pumpMessages (300);
            }

            EXPECT_EQ (editor->getWidth(), c.expected.x);
            EXPECT_EQ (editor->getHeight(), c.expected.y);
            EXPECT_TRUE (window.close());
        }
        // An LV2 host's resize reaches the plug-in's window through the plug-in's own message
        // thread, and this host cannot see when the plug-in has taken it; the size the window
        // closes at is checked where the plug-in chose it itself, and in VST3 for every case.
        if (GetParam() == Format::vst3 || ! c.hostSize)
            EXPECT_EQ (storedWindowSize(), c.expected) << "the size the window closed at is kept for the next time";
    }

    windowSettingsFile().deleteFile();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& info)
                          { return std::string (host::formatName (info.param)); });
