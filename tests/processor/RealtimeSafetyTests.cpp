// The audio thread's rules: processBlock allocates nothing, whatever the parameters, the
// host's transport and tempo, or the block; and it stays safe and finite at any sample rate
// and block size a host may choose.
//
// This program replaces the C allocator (and so operator new, which sits on it) with
// counting wrappers around glibc's own, counting only on a thread that asks for it.

#include "ExpectedParameters.h"
#include "ProcessorTestSupport.h"
#include "TestPlayHead.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <functional>

// glibc's own entry points. The wrappers below must call these, since calling malloc from malloc
// would recurse without end.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
// A depth rather than a flag, so counters may nest on one thread. It and the totals are
// initialised with constants, which matters because malloc runs before main and before any
// constructor here could have.
thread_local int countingOnThisThread = 0;
// Shared by all threads: two counters alive on different threads would see each other's calls.
std::atomic<long> allocations { 0 }, releases { 0 };

inline void noteAllocation() noexcept
{
    // Relaxed order is enough, because a thread sees its own increments and nothing else is
    // published through the total.
    if (countingOnThisThread > 0)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

inline void noteRelease (void* p) noexcept
{
    // Freeing null releases nothing and is not counted.
    if (p != nullptr && countingOnThisThread > 0)
        releases.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

extern "C"
{
void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    // Counts as one allocation even when the block grows in place, and not as a release, so a
    // resize shows up in one total only.
    noteAllocation();
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    // posix_memalign reports failure through its return value, not through errno.
    return *result != nullptr ? 0 : ENOMEM;
}

void free (void* p)
{
    noteRelease (p);
    __libc_free (p);
}
}

using namespace processor_test;

namespace
{
// Counts the allocations and releases made on this thread while it lives.
class AllocationCounter
{
public:
    // The starting totals are read in the initialisers, before the body switches counting on. Both
    // results are differences from them, so earlier counters need no reset.
    AllocationCounter() : allocationsBefore (allocations.load()), releasesBefore (releases.load()) { ++countingOnThisThread; }
    ~AllocationCounter() { --countingOnThisThread; }

    long allocated() const { return allocations.load() - allocationsBefore; }
    long released() const { return releases.load() - releasesBefore; }

private:
    long allocationsBefore, releasesBefore;
};

// Proves that the wrappers are really in use; without it, a count of zero in the tests below could
// also mean that nothing was being counted. The three allocations are the vector object, its 100
// elements and the HeapBlock.
TEST (AllocationCounter, SeesAnAllocationOnItsOwnThread)
{
    long seen = 0;
    {
        AllocationCounter counter;
        auto vector = std::make_unique<std::vector<int>> (100); // the vector and its elements
        juce::HeapBlock<float> block (100);
        // Read before the scope ends, so the check itself runs with counting off.
        seen = counter.allocated();
    }
    EXPECT_EQ (seen, 3);
}

//==============================================================================
// A host session in steps: each step changes something on the host's side (parameters,
// transport, tempo, power), then one block runs with the counter on.
class AudioThread : public ::testing::Test
{
protected:
    static constexpr int maxBlock = 512;

    // The layout is settled before preparing, and rate and block size are stored in the base class
    // first, because prepareToPlay does not store them itself.
    AudioThread()
    {
        input.clear();
        useLayout (processor, 2, 2);
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (44100.0, maxBlock);
        processor.prepareToPlay (44100.0, maxBlock);
    }

    // A block of noise at the given level (the host's buffer is allocated beforehand).
    void block (int n = maxBlock, float level = 0.5f, bool bypassed = false)
    {
        // The last argument keeps the existing memory when it is large enough. Sizing and filling
        // happen before the counter starts, so they don't count in any case.
        buffer.setSize (2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, level * (random.nextFloat() * 2.0f - 1.0f));

        {
            // The scope holds only the processing call and the reading of the totals, which keeps
            // the test's own work out of the count.
            AllocationCounter counter;
            if (bypassed)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            allocated += counter.allocated();
            released += counter.released();
        }

        // Bad samples are counted, not asserted one by one; expectNoAllocation judges the sum at
        // the end of a test.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                    ++notFinite;
        ++blocks;
    }

    void expectNoAllocation (const char* what)
    {
        EXPECT_EQ (allocated, 0) << what << ": allocations in " << blocks << " blocks";
        EXPECT_EQ (released, 0) << what << ": releases in " << blocks << " blocks";
        EXPECT_EQ (notFinite, 0) << what;
    }

    // Must stay the first member: it is built before the processor, whose parameter tree needs
    // JUCE running, and destroyed after it.
    Session session;
    FerrovaneAudioProcessor processor;
    TestPlayHead playHead;
    juce::AudioBuffer<float> buffer { 2, maxBlock };
    juce::AudioBuffer<float> input { 2, maxBlock };
    juce::MidiBuffer midi;
    // The fixed seed repeats the same noise in every run.
    juce::Random random { 42 };
    long allocated = 0, released = 0, notFinite = 0;
    int blocks = 0;
};

TEST_F (AudioThread, EveryParameterAtItsEdgesAndBetween)
{
    for (const auto& p : expectedParameters)
    {
        // Fractions of the plain range: for -10 to 10, 0.37 gives -10 + 0.37 * 20 = -2.6. Each
        // setting gets one block at half level and one at full scale.
        for (const float at : { 0.0f, 1.0f, 0.37f, 0.91f, 0.5f, 0.003f })
        {
            setPlain (processor, p.id, p.min + at * (p.max - p.min));
            block();
            block (maxBlock, 1.0f);
        }
        // Back to the default, so the next parameter is swept with the others at rest.
        setPlain (processor, p.id, p.defaultValue);
    }
    expectNoAllocation ("parameter sweep");
}

// The delay memory is paged in when preparing: writing through the whole ring (just over
// ten seconds of audio) faults no page in on the audio thread.
TEST_F (AudioThread, ProcessingFaultsNoPageIn)
{
    auto minorFaults = []
    {
        // RUSAGE_THREAD limits the figure to the calling thread; minor faults are those served
        // without disk access.
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };

    // Warm-up: pages touched for the first time by the first calls are dealt with before counting
    // begins.
    for (int b = 0; b < 4; ++b)
        block();

    long faults = 0;
    // The cast comes first: 463050 / 512 gives 904 blocks, or 462848 samples, about 10.5 seconds
    // at 44.1 kHz.
    for (int b = 0; b < (int) (10.5 * 44100.0) / maxBlock; ++b)
    {
        const auto before = minorFaults();
        // Called directly, as block() would add faults of its own work. The buffer is not
        // refilled, so each output is the next input.
        processor.processBlock (buffer, midi);
        faults += minorFaults() - before;
    }
    EXPECT_EQ (faults, 0);
}

TEST_F (AudioThread, FiltersMovingEveryBlock)
{
    for (int b = 0; b < 400; ++b)
    {
        // Runs between 0 and 1, one cycle in about 48 blocks. The two filters move against each
        // other: at 0 they are set to 0 and 1, at 1 to 0.8 and 0.2, so they cross on the way.
        const float sweep = 0.5f + 0.5f * std::sin ((float) b * 0.13f);
        setPlain (processor, "hpf", 0.8f * sweep);
        setPlain (processor, "lpf", 0.2f + 0.8f * (1.0f - sweep));
        if (b % 50 == 0)
            setPlain (processor, "link", (float) (b % 200) / 200.0f);
        // Sizes from 64 to 511 that change with each block: 64, 101, 138 and so on.
        block (64 + (b * 37) % (maxBlock - 64));
    }
    expectNoAllocation ("filter sweep");
}

TEST_F (AudioThread, LofiDuckPingPongAndRunawayFeedback)
{
    setPlain (processor, "feedback", 1.1f);
    setPlain (processor, "timeMode", 1.0f);
    setPlain (processor, "time", 0.01f);

    for (int b = 0; b < 300; ++b)
    {
        // The switches run on different periods. Those of 7 and 11 blocks share no factor with 60,
        // 20 and 30, so they drift against the others and meet them in changing combinations.
        setPlain (processor, "lofiOn", b % 60 < 40 ? 1.0f : 0.0f);
        setPlain (processor, "lofiPlus", b % 20 < 10 ? 1.0f : 0.0f);
        setPlain (processor, "lofiAmt", (float) (b % 17) / 16.0f);
        setPlain (processor, "duck", b % 30 < 15 ? 1.0f : 0.0f);
        setPlain (processor, "pingpong", b % 7 < 3 ? 1.0f : 0.0f);
        setPlain (processor, "stereo", (float) (b % 9) / 4.0f);
        setPlain (processor, "xWide", b % 11 < 5 ? 1.0f : 0.0f);
        block (maxBlock, b < 100 ? 1.0f : 0.0f); // loud, then silence: the loop fades and is silenced
    }
    expectNoAllocation ("lofi, duck, ping-pong, feedback 110 %");
}

TEST_F (AudioThread, TimeModesTempoTransportPowerAndBypass)
{
    for (int b = 0; b < 400; ++b)
    {
        if (b % 8 == 0)
            setPlain (processor, "timeMode", (float) ((b / 8) % 2));
        setPlain (processor, "time", (float) (b % 23) / 22.0f);
        setPlain (processor, "lrOffset", (float) (b % 61) - 30.0f);

        // Every 13th block the host reports no position, and every fifth no tempo; otherwise the
        // tempo jumps between 40 and 339. The transport stands still for the first 10 of every 40
        // blocks.
        playHead.reportsPosition = b % 13 != 0;
        playHead.bpm = b % 5 == 0 ? std::optional<double> {} : std::optional<double> (40.0 + (double) ((b * 7) % 300));
        playHead.playing = b % 40 >= 10;

        // Power is off for five blocks in every fifty, long enough to cover both the change and
        // the state after it.
        if (b % 50 == 25)
            setPlain (processor, "power", 0.0f);
        if (b % 50 == 30)
            setPlain (processor, "power", 1.0f);

        // Sizes from 1 to 512, never 0. Blocks 45, 135, 225 and 315 are bypassed; at 225 the power
        // goes off just before, so both happen together.
        block (1 + (b * 53) % maxBlock, 0.5f, b % 90 == 45);
    }
    expectNoAllocation ("time modes, tempo, transport, power, bypass");
}

TEST_F (AudioThread, OfflineRendering)
{
    // Set on a processor that is already prepared, with no second prepareToPlay.
    processor.setNonRealtime (true);
    setPlain (processor, "lofiOn", 1.0f);
    for (int b = 0; b < 100; ++b)
    {
        setPlain (processor, "time", (float) (b % 16) / 16.0f);
        block();
    }
    expectNoAllocation ("offline");
}

TEST_F (AudioThread, EmptyAndOversizedBlocks)
{
    block (0);
    // Built before the counter starts. This block has samples but no channels, the opposite of
    // block (0), which has two channels and no samples.
    juce::AudioBuffer<float> noChannels (0, 64);
    {
        AllocationCounter counter;
        processor.processBlock (noChannels, midi);
        allocated += counter.allocated();
    }

    // Hosts sometimes send more than they announced.
    buffer.setSize (2, 8 * maxBlock);
    // 4096 samples in one call, where 512 were announced.
    block (8 * maxBlock);
    expectNoAllocation ("empty and oversized blocks");
}

// Host automation arrives on the audio thread between blocks: the parameter tree and the
// side effects (time-mode conversion, filter link) must not allocate either.
TEST_F (AudioThread, HostAutomationOnTheAudioThread)
{
    block(); // the parameter tree's first notifications are behind us
    for (int round = 0; round < 3; ++round)
    {
        for (auto* parameter : processor.getParameters())
        {
            // Moves the normalised value on by 0.37 and wraps it: 0.5 becomes 0.87, 0.8 becomes
            // 0.17.
            const float value = std::fmod (parameter->getValue() + 0.37f, 1.0f);
            AllocationCounter counter;
            parameter->setValueNotifyingHost (value);
            // The name is built only when the check fails, after the count has been read. These
            // counts are checked here for each parameter; the final call covers the blocks alone.
            EXPECT_EQ (counter.allocated(), 0) << parameter->getName (100) << " round " << round;
        }
        block();
    }
    expectNoAllocation ("automation");
}

//==============================================================================
// Any sample rate a host may choose, sane or not, with the engine working hard.
struct RateCase
{
    const char* what;
    double rate;
    // What the engine must report after preparing: the same rate if it is finite and above zero,
    // otherwise 44100.
    double expectedRate;
};

class SampleRates : public ::testing::TestWithParam<RateCase>
{
};

TEST_P (SampleRates, PrepareAndProcessSafely)
{
    const auto& c = GetParam();
    Session session;
    FerrovaneAudioProcessor processor;
    ASSERT_TRUE (useLayout (processor, 2, 2));
    // The rate goes straight to prepareToPlay, so the processor itself has to replace one it
    // cannot use.
    processor.prepareToPlay (c.rate, 256);
    // An exact comparison: a usable rate such as 1234.5678 must come through unrounded.
    EXPECT_EQ (processor.getEngine().getSampleRate(), c.expectedRate) << c.what;

    setPlain (processor, "feedback", 1.1f);
    setPlain (processor, "lofiOn", 1.0f);
    setPlain (processor, "lofiPlus", 1.0f);
    setPlain (processor, "lofiAmt", 1.0f);
    setPlain (processor, "hpf", 0.99f);
    setPlain (processor, "lpf", 0.999f);
    setPlain (processor, "duck", 1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (7);
    // 16 blocks of full-scale noise, then 48 of silence, in which feedback of 1.1 has only the
    // engine's own signal to work on.
    for (int b = 0; b < 64; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, b < 16 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << c.what << " block " << b;
    }
    // The meter is checked apart from the samples, as a value that is not finite could stay in it
    // unseen.
    EXPECT_TRUE (std::isfinite (processor.outputMeterDb.load()));
}

INSTANTIATE_TEST_SUITE_P (Rates, SampleRates, ::testing::Values (
    RateCase { "8 kHz", 8000.0, 8000.0 },
    RateCase { "11.025 kHz", 11025.0, 11025.0 },
    RateCase { "22.05 kHz", 22050.0, 22050.0 },
    RateCase { "44.1 kHz", 44100.0, 44100.0 },
    RateCase { "96 kHz", 96000.0, 96000.0 },
    RateCase { "192 kHz", 192000.0, 192000.0 },
    RateCase { "384 kHz", 384000.0, 384000.0 },
    RateCase { "1234.5678 Hz", 1234.5678, 1234.5678 },
    RateCase { "zero", 0.0, 44100.0 },
    RateCase { "negative", -48000.0, 44100.0 },
    RateCase { "not a number", std::numeric_limits<double>::quiet_NaN(), 44100.0 },
    RateCase { "infinite", std::numeric_limits<double>::infinity(), 44100.0 }));

TEST (HostLifecycle, RepreparingWithoutReleaseAndInputThatIsNotFinite)
{
    Session session;
    FerrovaneAudioProcessor processor;
    ASSERT_TRUE (useLayout (processor, 2, 2));
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 1024);

    // The rates go up, far down and up again, so whatever depends on the rate must both grow and
    // shrink.
    for (const double rate : { 44100.0, 96000.0, 8000.0, 48000.0 })
    {
        // At 96 kHz only 64 samples are announced while the buffer keeps 1024, so each block there
        // is also 16 times too long.
        processor.prepareToPlay (rate, rate > 50000.0 ? 64 : 1024); // no releaseResources between
        for (int b = 0; b < 8; ++b)
        {
            // Clears the previous output, so the four odd samples stand alone in silence. The
            // whole block is checked, since one NaN kept in a filter or feedback loop would spoil
            // the samples after it.
            buffer.clear();
            buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
            buffer.setSample (1, 5, std::numeric_limits<float>::infinity());
            buffer.setSample (0, 9, 1.0e30f);
            buffer.setSample (1, 11, 1.0e-42f); // subnormal
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << rate << " Hz, block " << b;
        }
        // Bypass runs once at each rate too, on the output of the last block.
        processor.processBlockBypassed (buffer, midi);
    }
}
} // namespace
