#include "EngineRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

using namespace engine_test;

//==============================================================================
// Every allocation of this test program is counted while `countAllocations` is set on
// the calling thread, so a test can watch the audio callback alone.
namespace
{
thread_local bool countAllocations = false;
std::atomic<int> allocationsSeen { 0 };

void* countedAllocation (std::size_t size)
{
    if (countAllocations)
        ++allocationsSeen;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return countedAllocation (size); }
void* operator new[] (std::size_t size) { return countedAllocation (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
// Output of a constant input through the dry path (mix 0), so that any gain other than
// 1 is the fade-in.
Stereo renderConstant (EngineRig& rig, size_t n)
{
    Stereo in (n);
    std::fill (in.left.begin(), in.left.end(), 0.5f);
    std::fill (in.right.begin(), in.right.end(), 0.5f);
    return rig.render (in);
}

void expectFadeIn (const Stereo& out, int length)
{
    for (int k = 0; k < (int) out.size(); ++k)
    {
        const float expected = 0.5f * std::min (1.0f, (float) (k + 1) / (float) length);
        ASSERT_NEAR (out.left[(size_t) k], expected, 1.0e-6f) << k;
        ASSERT_NEAR (out.right[(size_t) k], expected, 1.0e-6f) << k;
    }
}
} // namespace

// The output fades in over 5 ms, rounded as JUCE's roundToInt rounds (220 samples at
// 44.1 kHz, where 220.5 rounds to even), after each event that cleared the delay.
TEST (EngineEvents, FadeInAfterPowerOnBypassAndTransportStart)
{
    struct Event
    {
        const char* what;
        std::function<void (EngineRig&)> happen;
    };

    const Event events[] = {
        { "power switched on", [] (EngineRig& r) { r.set ("power", 0.0f); renderConstant (r, 256); r.set ("power", 1.0f); } },
        { "first block after bypass", [] (EngineRig& r) { r.bypassBlock(); } },
        { "transport started", [] (EngineRig& r) { r.playHead.playing = true; } },
    };

    struct Rate { double sr; int length; };
    for (const auto rate : { Rate { 44100.0, 220 }, Rate { 48000.0, 240 }, Rate { 2000.0, 16 } })
    {
        for (const auto& event : events)
        {
            SCOPED_TRACE (testing::Message() << event.what << " at " << rate.sr << " Hz");
            EngineRig rig (rate.sr, Layout::stereoInStereoOut, 64);
            rig.set ("mix", 0.0f);
            rig.prepare();
            expectFadeIn (renderConstant (rig, 512), 1); // no fade after prepareToPlay

            event.happen (rig);
            expectFadeIn (renderConstant (rig, 600), rate.length);
        }
    }
}

// Each event that clears the delay leaves nothing of the earlier repeats.
TEST (EngineEvents, PowerOffBypassAndTransportStartClearTheRepeats)
{
    const std::pair<const char*, std::function<void (EngineRig&)>> events[] = {
        { "power off and on", [] (EngineRig& r) { r.set ("power", 0.0f); r.renderSilence (64); r.set ("power", 1.0f); } },
        { "bypassed block", [] (EngineRig& r) { r.bypassBlock(); } },
        { "transport start", [] (EngineRig& r) { r.playHead.playing = true; } },
    };

    for (const auto& [what, happen] : events)
    {
        SCOPED_TRACE (what);
        EngineRig rig (48000.0, Layout::stereoInStereoOut, 64);
        rig.set ("feedback", 1.1f); // a loop that would otherwise ring on forever
        rig.prepare();
        rig.render (sine (24000, 48000.0, 440.0, 0.5f));

        happen (rig);
        const auto out = rig.renderSilence (48000 * 2);
        EXPECT_EQ (peak (out.left, 0, out.size()), 0.0f);
        EXPECT_EQ (peak (out.right, 0, out.size()), 0.0f);
    }
}

TEST (EngineEvents, TheFirstBlockAfterPrepareDoesNotClearEvenWhilePlaying)
{
    EngineRig rig (48000.0, Layout::stereoInStereoOut, 64);
    rig.playHead.playing = true;
    rig.set ("mix", 0.0f);
    rig.prepare();
    expectFadeIn (renderConstant (rig, 256), 1);
}

//==============================================================================
// The audio callback never allocates: not while filters move, modes and tempo change,
// the loop runs away and is silenced, nor on power, bypass and transport events.
TEST (EngineEvents, TheAudioCallbackNeverAllocates)
{
    EngineRig rig (48000.0, Layout::stereoInStereoOut, 128);
    rig.set ("feedback", 1.1f);
    rig.set ("lofiOn", 1.0f);
    rig.set ("duck", 1.0f);
    rig.prepare();

    const auto input = sine (128, 48000.0, 440.0, 0.3f);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    auto processBlock = [&] (bool bypassed)
    {
        std::copy (input.left.begin(), input.left.end(), buffer.getWritePointer (0));
        std::copy (input.right.begin(), input.right.end(), buffer.getWritePointer (1));
        countAllocations = true;
        if (bypassed)
            rig.processor.processBlockBypassed (buffer, midi);
        else
            rig.processor.processBlock (buffer, midi);
        countAllocations = false;
    };

    const std::function<void()> changes[] = {
        [&] { rig.set ("hpf", 0.4f); },
        [&] { rig.set ("lpf", 0.6f); },
        [&] { rig.set ("hpf", 0.7f); rig.set ("lpf", 0.2f); },
        [&] { rig.set ("lofiPlus", 1.0f); rig.set ("lofiAmt", 0.9f); },
        [&] { rig.set ("timeMode", 1.0f); },
        [&] { rig.set ("time", 0.9f); },
        [&] { rig.set ("timeMode", 0.0f); },
        [&] { rig.playHead.bpm = 73.0; },
        [&] { rig.set ("pingpong", 0.0f); rig.set ("lrOffset", -20.0f); },
        [&] { rig.set ("stereo", 2.0f); rig.set ("xWide", 1.0f); },
        [&] { rig.set ("mix", 1.0f); rig.set ("outGain", -12.0f); },
        [&] { rig.set ("power", 0.0f); },
        [&] { rig.set ("power", 1.0f); },
        [&] { rig.playHead.playing = true; },
        [&] { rig.processor.setNonRealtime (true); },
        [&] { rig.processor.setNonRealtime (false); rig.set ("feedback", 0.5f); },
    };

    // The counter itself works.
    allocationsSeen = 0;
    countAllocations = true;
    auto probe = std::make_unique<juce::MemoryBlock> (16);
    countAllocations = false;
    ASSERT_GE (allocationsSeen.load(), 1);
    probe.reset();

    allocationsSeen = 0;
    for (const auto& change : changes)
    {
        change();
        for (int i = 0; i < 8; ++i)
            processBlock (false);
    }
    processBlock (true);
    processBlock (true);
    processBlock (false);

    EXPECT_EQ (allocationsSeen.load(), 0);
}
