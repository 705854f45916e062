// The audio thread inside the built VST3 and LV2 allocates nothing: not in the first block,
// not when the host automates parameters, at any block size or sample rate a host may choose.
//
// The program's own allocator (ReplacedAllocator.h) counts the hosted plug-in's allocations
// like the host's. Each allocation on a counting thread keeps the address it was made from,
// so that a failure names the library that allocated.

#include "PluginHost.h"
#include "ReplacedAllocator.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <map>
#include <set>
#include <thread>

using host::Format;

namespace
{
namespace allocator = host::allocator;

// Stops counting on this thread while it lives (naming the callers allocates).
class NotCounting
{
public:
    NotCounting() : wasCounting (allocator::isCountingOnThisThread()) { allocator::countOnThisThread (false); }
    ~NotCounting() { allocator::countOnThisThread (wasCounting); }

private:
    const bool wasCounting;
};

// Counts what this thread allocates while it lives, and where from.
class AllocationCounter
{
public:
    AllocationCounter() : before (allocator::countedSoFar())
    {
        jassert (! allocator::isCountingOnThisThread());
        allocator::forgetCallers();
        allocator::countOnThisThread (true);
    }

    ~AllocationCounter() { allocator::countOnThisThread (false); }

    long count() const { return allocator::countedSoFar() - before; }

    // Allocations the dynamic loader made itself. glibc gives a thread its block of a loaded
    // library's thread-local storage the first time that thread touches it, and JUCE's VST3
    // wrapper keeps a thread-local flag that it sets around every parameter change it applies
    // (vendored JUCE, not ours). Only the initial-exec TLS model would avoid that one
    // allocation per audio thread, and it can stop hosts from loading plug-ins at all; the
    // tests below allow it once, in the first automated block, and nowhere else.
    long fromDynamicLoader() const
    {
        const NotCounting notWhileNaming;
        long count = 0;
        for (size_t i = 0; i < allocator::callersKept(); ++i)
        {
            Dl_info info {};
            if (dladdr (allocator::caller (i), &info) != 0 && info.dli_fname != nullptr
                && juce::File (info.dli_fname).getFileName().startsWith ("ld-linux"))
                ++count;
        }
        return count;
    }

    // The libraries the allocations were made from, with their counts and the distinct
    // places in each, as offsets into the library ("libfoo.so: 2 (+0x1a2b0)"), which nm or
    // addr2line turn into function names.
    std::string whereFrom() const
    {
        const NotCounting notWhileNaming;
        std::map<std::string, std::pair<int, std::set<size_t>>> byLibrary;
        for (size_t i = 0; i < allocator::callersKept(); ++i)
        {
            Dl_info info {};
            const auto* caller = allocator::caller (i);
            const bool known = dladdr (caller, &info) != 0 && info.dli_fname != nullptr;
            auto& entry = byLibrary[known ? juce::File (info.dli_fname).getFileName().toStdString() : std::string ("?")];
            ++entry.first;
            if (known)
                entry.second.insert ((size_t) ((const char*) caller - (const char*) info.dli_fbase));
        }

        std::string text;
        for (const auto& [name, entry] : byLibrary)
        {
            text += name + ": " + std::to_string (entry.first) + " (";
            for (auto offset : entry.second)
                text += "+0x" + juce::String::toHexString ((juce::int64) offset).toStdString() + " ";
            text += "); ";
        }
        return text;
    }

private:
    long before;
};

// The name of the library a hosted plug-in of this format is loaded from.
std::string pluginLibraryName (Format format)
{
    return format == Format::vst3 ? "MGAFerrovane.so" : "libMGAFerrovane.so";
}

std::string formatLabel (const ::testing::TestParamInfo<Format>& info) { return host::formatName (info.param); }

class HostedAllocations : public ::testing::TestWithParam<Format>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (double sampleRate, int blockSize)
    {
        juce::String error;
        auto plugin = host::loadPlugin (GetParam(), sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->prepareToPlay (sampleRate, blockSize);
        return plugin;
    }
};
} // namespace

TEST_P (HostedAllocations, TheCounterSeesWhatThePlugInAllocates)
{
    // Saving the state allocates inside the plug-in: the counter must see that, or a count
    // of zero on the audio thread proves nothing.
    auto plugin = loadPrepared (44100.0, 256);
    ASSERT_NE (plugin, nullptr);

    AllocationCounter counter;
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    EXPECT_GT (counter.count(), 0);
    EXPECT_NE (counter.whereFrom().find (pluginLibraryName (GetParam())), std::string::npos) << counter.whereFrom();
}

// A host session on an audio thread of its own, started afresh for each setting (the first
// time a thread does something is when lazily made things get made): blocks of the session's
// size, and with automation every parameter moved before every block, the way a host writes
// automation into the block it is about to process.
struct SessionCase
{
    double sampleRate;
    int blockSize;
    bool automation;
};

TEST_P (HostedAllocations, TheAudioThreadAllocatesNothing)
{
    const SessionCase cases[] = {
        { 44100.0, 512, false }, { 44100.0, 512, true }, { 48000.0, 64, true },  { 48000.0, 1024, true },
        { 96000.0, 256, true },  { 96000.0, 33, false }, { 22050.0, 1, true },   { 192000.0, 4096, true },
    };
    constexpr int blocks = 24;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, blocks of " << c.blockSize
                                         << (c.automation ? ", automated" : ""));
        auto plugin = loadPrepared (c.sampleRate, c.blockSize);
        ASSERT_NE (plugin, nullptr);

        const auto parameters = host::ownParameters (*plugin);
        juce::AudioBuffer<float> buffer (std::max (2, plugin->getTotalNumOutputChannels()), c.blockSize);
        juce::MidiBuffer midi;

        long firstBlock = 0, total = 0, loaderTlsAllocations = 0;
        std::string whereFrom;

        std::thread audioThread ([&]
        {
            for (int block = 0; block < blocks; ++block)
            {
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < c.blockSize; ++i)
                        buffer.setSample (ch, i, 0.25f * std::sin (0.01f * (float) (block * c.blockSize + i)));

                AllocationCounter counter;
                if (c.automation)
                    for (int p = 0; p < parameters.size(); ++p)
                        parameters[p]->setValue ((float) ((block * 7 + p * 3) % 11) / 10.0f);

                plugin->processBlock (buffer, midi);

                const auto loaderCount = counter.fromDynamicLoader();
                const auto count = counter.count() - (block == 0 ? loaderCount : 0);
                if (block == 0)
                {
                    firstBlock = count;
                    loaderTlsAllocations = loaderCount;
                }
                total += count;
                if (count > 0 && whereFrom.empty())
                    whereFrom = "block " + std::to_string (block) + ": " + counter.whereFrom();
            }
        });
        audioThread.join();

        EXPECT_EQ (firstBlock, 0) << whereFrom;
        EXPECT_EQ (total, 0) << whereFrom;
        EXPECT_LE (loaderTlsAllocations, c.automation ? 1 : 0) << whereFrom;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedAllocations, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
