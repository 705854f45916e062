// A Linux VST3 host runs the plug-in's events on its own message loop: the plug-in hands the
// host's run loop (IRunLoop) the descriptors it waits on, and the host calls it back when one
// is ready. JUCE's host (the one in this harness, and in the hosts and validators built on
// JUCE 8) gathers every ready descriptor of a pass of its loop first and then calls their
// callbacks one after another, each callback holding a raw pointer to the run loop's shared
// state. When a callback early in a pass ends the plug-in's last instance, the library's
// factory lets go of the host's context, the last owner of that state, and the state is
// freed: a descriptor of the plug-in found ready in the same pass is then called back into
// freed memory, and the host crashes.
//
// The test makes that pass happen on purpose, after the window has been opened and closed
// while processing, as a host does it: it waits, without running the host's loop, until a
// descriptor the plug-in left with the host's loop has something to read (the plug-in's
// timers post to it), posts the instance's end to the host's own queue, and runs one pass.
// The plug-in must leave no descriptor with the host's loop once its window is closed, so
// that no pass of the host's loop can find one of them ready as its last instance ends.
// The host's freed memory is filled with junk (MALLOC_PERTURB_, set by the test's entry in
// tests/CMakeLists.txt), so that a call into it crashes the program at once.
//
// Needs a display: runs under xvfb-run and skips without one.

#include "host/HostedEditorWindow.h"
#include "host/PluginHost.h"

#include <juce_events/native/juce_EventLoopInternal_linux.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace juce::detail
{
// One pass of JUCE's Linux message loop: every ready descriptor's callback, in turn.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int instances = 3;
constexpr int windowsPerInstance = 3;
// The plug-in's timers post to its queue at least every half second; far beyond that, a
// loaded machine cannot make the wait run out while a descriptor is still left.
constexpr int longestWaitForEventsMs = 5000;

class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p)
    {
        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            while (running)
            {
                buffer.clear();
                buffer.setSample (0, 0, 0.5f);
                plugin.processBlock (buffer, midi);
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

private:
    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::thread thread;
};

std::vector<int> descriptorsOfTheHostsLoop()
{
    auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort (fds.begin(), fds.end());
    return fds;
}

std::vector<int> without (const std::vector<int>& all, const std::vector<int>& some)
{
    std::vector<int> rest;
    std::set_difference (all.begin(), all.end(), some.begin(), some.end(), std::back_inserter (rest));
    return rest;
}

// Waits, without running the host's loop, until one of the descriptors has something to read.
bool waitUntilOneIsReady (const std::vector<int>& fds, int timeoutMs)
{
    std::vector<pollfd> polled;
    for (auto fd : fds)
        polled.push_back ({ fd, POLLIN, 0 });
    return ::poll (polled.data(), (nfds_t) polled.size(), timeoutMs) > 0;
}
} // namespace

TEST (HostedVst3RunLoop, TheHostOutlivesThePlugInsLastInstanceEndingInAPassThatFindsThePlugInsEventsReady)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display: run the harness under xvfb-run";

    // The host's own descriptors: its message queue, and its X connection, which it opens with
    // its first window.
    {
        juce::Component window;
        window.setSize (100, 100);
        window.addToDesktop (0);
        host::pumpMessages (20);
    }
    const auto hostsOwn = descriptorsOfTheHostsLoop();

    for (int i = 0; i < instances; ++i)
    {
        SCOPED_TRACE (i);
        juce::String error;
        auto plugin = host::loadPlugin (host::Format::vst3, sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (sampleRate, blockSize);
        ASSERT_TRUE (plugin->hasEditor());

        {
            AudioThread audio (*plugin);
            for (int w = 0; w < windowsPerInstance; ++w)
            {
                host::EditorWindow window (*plugin);
                ASSERT_NE (window.getEditor(), nullptr);
                host::pumpMessages (w == 0 ? 200 : 50);
                EXPECT_TRUE (window.close());
                host::pumpMessages (20);
            }
        }
        plugin->releaseResources();

        // Whatever the plug-in left with the host's loop, caught with something to read.
        const auto leftByThePlugIn = without (descriptorsOfTheHostsLoop(), hostsOwn);
        if (! leftByThePlugIn.empty())
            waitUntilOneIsReady (leftByThePlugIn, longestWaitForEventsMs);

        // The host ends the instance from its own queue, whose descriptor comes first in the
        // pass: any of the plug-in's found ready as well are called back after it.
        juce::MessageManager::callAsync ([&plugin] { plugin.reset(); });
        juce::detail::dispatchNextMessageOnSystemQueue (true);
        ASSERT_EQ (plugin, nullptr) << "the host's pass did not end the instance";

        EXPECT_EQ (descriptorsOfTheHostsLoop(), hostsOwn) << "the ended instance left descriptors with the host's loop";
        host::pumpMessages (20);
    }
}
