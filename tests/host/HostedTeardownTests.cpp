// A host destroys a plug-in instance on its own thread, while the plug-in's own message
// thread (JUCE runs one inside the plug-in's library on Linux) may be in the middle of a
// timer or message callback of that instance: the parameter tree, for one, copies the
// parameters into its state on a timer, with an undo step for each change. The wrapper
// must let the callback finish before the instance goes, or the callback goes on inside a
// freed instance.
//
// The test holds the plug-in's message thread inside such a callback (in an allocation it
// makes there, through this program's allocator), destroys the instance meanwhile, and
// sees whether the destruction waited for the thread.
//
// The LV2 only: JUCE's VST3 host hands the plug-in its own run loop, and the VST3 plug-in
// then runs its callbacks there, on the host's thread, between the host's own calls.

#include "PluginHost.h"
#include "ReplacedAllocator.h"

#include <gtest/gtest.h>

#include <link.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// How long a destruction that waits for the held thread is left waiting before the thread
// is let go. A destruction that does not wait ends within a few milliseconds.
constexpr int destructionWaitMs = 1000;
// The parameter tree copies changed parameters every 20 to 500 ms.
constexpr int callbackTimeoutMs = 5000;

// The code of the loaded library with this file name.
struct CodeRange
{
    const void* begin = nullptr;
    const void* end = nullptr;
};

CodeRange codeOfLibrary (const std::string& fileName)
{
    struct Search
    {
        std::string suffix;
        CodeRange range;
    } search { "/" + fileName, {} };

    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
    {
        auto& s = *static_cast<Search*> (data);
        const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (path.size() < s.suffix.size() || path.compare (path.size() - s.suffix.size(), s.suffix.size(), s.suffix) != 0)
            return 0;

        for (int i = 0; i < info->dlpi_phnum; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
                continue;

            const auto* begin = reinterpret_cast<const char*> (info->dlpi_addr + segment.p_vaddr);
            const auto* end = begin + segment.p_memsz;
            if (s.range.begin == nullptr || begin < s.range.begin)
                s.range.begin = begin;
            if (end > s.range.end)
                s.range.end = end;
        }
        return 1;
    }, &search);

    return search.range;
}

const std::string lv2LibraryName = "libMGAFerrovane.so";

class HostedLv2Teardown : public ::testing::Test
{
protected:
    static std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
    {
        juce::String error;
        auto plugin = host::loadPlugin (host::Format::lv2, sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->prepareToPlay (sampleRate, blockSize);
        return plugin;
    }
};
} // namespace

TEST_F (HostedLv2Teardown, AnInstanceGoesOnlyBetweenTheCallbacksOfThePlugInsMessageThread)
{
    // The first instance keeps the plug-in's library loaded and its message thread running
    // (both are shared by the instances and end with the last one), as a host with the
    // plug-in on two tracks does, or JUCE's LV2 host while it re-creates an instance.
    auto keeper = loadPrepared();
    auto instance = loadPrepared();
    ASSERT_NE (keeper, nullptr);
    ASSERT_NE (instance, nullptr);

    const auto code = codeOfLibrary (lv2LibraryName);
    ASSERT_NE (code.begin, nullptr) << lv2LibraryName << " is not loaded";

    // Automation moves every parameter, so the instance's message thread has changes to copy.
    const auto parameters = host::ownParameters (*instance);
    for (int p = 0; p < parameters.size(); ++p)
        parameters[p]->setValue ((float) ((p * 3 + 4) % 11) / 10.0f);

    host::allocator::holdNextNewFrom (code.begin, code.end);
    host::settle (*instance);
    if (! host::allocator::waitUntilHeld (callbackTimeoutMs))
    {
        host::allocator::release();
        FAIL() << "the plug-in's message thread allocated nothing within " << callbackTimeoutMs
               << " ms of an automated block, so the test cannot hold it inside a callback";
    }

    std::atomic<bool> destroyed { false };
    std::thread releaser ([&]
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (destructionWaitMs);
        while (! destroyed.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        // A destruction still waiting is the right behaviour: let the callback finish.
        if (! destroyed.load())
            host::allocator::release();
    });

    instance.reset();
    destroyed = true;
    releaser.join();

    if (host::allocator::isHolding())
    {
        // The instance is gone while its message thread is inside one of its callbacks: let
        // go, the thread would go on in freed memory, and the other instance could not be
        // destroyed either (its end waits for the message thread). Both stay as they are.
        (void) keeper.release();
        FAIL() << "the instance was destroyed while the plug-in's message thread was inside a callback";
    }

    keeper.reset();
}
