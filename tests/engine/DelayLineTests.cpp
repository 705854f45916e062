#include "engine/FractionalDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>
#include <vector>

// The delay line read ahead of its pushes, and pushed a block at a time, against the same
// line read and pushed one sample at a time.
namespace
{
using ferrovane::FractionalDelayLine;

// Two identical lines of 64 slots (capacity 40) holding a ramp, the second cleared part way
// when asked, so reads cross the clear, the wrap of the ring and the oldest slot.
struct LinePair
{
    FractionalDelayLine stepped, batched;

    LinePair (int pushedBefore, int clearAfter)
    {
        for (auto* line : { &stepped, &batched })
        {
            line->prepare (40);
            for (int i = 0; i < pushedBefore; ++i)
            {
                if (i == clearAfter)
                    line->clear();
                line->push (1.0f + (float) i);
            }
        }
    }
};

struct ReadAheadCase
{
    const char* name;
    int pushedBefore, clearAfter;
    float delay;
};

const ReadAheadCase readAheadCases[] = {
    { "whole delays", 100, -1, 12.0f },
    { "fractional delay", 100, -1, 9.37f },
    { "longest delay", 100, -1, 40.0f },
    { "beyond the longest delay", 100, -1, 90.0f },
    { "shortest delay", 100, -1, 1.0f },
    { "fresh line", 3, -1, 7.5f },
    { "across a clear", 100, 95, 6.25f },
    { "just after a clear", 100, 99, 17.75f },
};
} // namespace

TEST (DelayLine, ReadAheadGivesTheLaterReadWhereverItIsAllowed)
{
    for (const auto& c : readAheadCases)
    {
        SCOPED_TRACE (c.name);
        LinePair lines (c.pushedBefore, c.clearAfter);

        int checked = 0;
        for (int ahead = 0; ahead < 40; ++ahead)
        {
            if (! lines.batched.canReadAhead (c.delay, ahead))
                continue;

            // The later read, after `ahead` pushes of values that must not show up in it.
            LinePair later (c.pushedBefore, c.clearAfter);
            for (int i = 0; i < ahead; ++i)
                later.stepped.push (1000.0f);

            EXPECT_EQ (lines.batched.readAhead (c.delay, ahead), later.stepped.read (c.delay)) << "ahead " << ahead;
            ++checked;
        }
        EXPECT_GE (checked, 1);
    }
}

// A run read at once gives each sample's own readAhead: at a steady delay (weights once,
// or a copy at a whole delay), at one that wobbles within a whole sample (each sample's
// weights on consecutive taps), at one moving across whole samples, and where the taps
// reach only the silence before a clear.
TEST (DelayLine, ARunReadsAsItsSamplesWouldOneByOne)
{
    enum class Motion { steady, wobbling, moving };
    for (const auto& c : readAheadCases)
    {
        for (const auto motion : { Motion::steady, Motion::wobbling, Motion::moving })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", motion " << (int) motion);
            LinePair lines (c.pushedBefore, c.clearAfter);

            // The longest run that may be read before it is pushed.
            std::vector<float> delays;
            for (int ahead = 0; ahead < 40; ++ahead)
            {
                const float wobble = std::floor (c.delay) + 0.05f + 0.2f * (float) (ahead % 5);
                const float delay = motion == Motion::moving ? c.delay + 0.37f * (float) (ahead % 3)
                                                             : (motion == Motion::wobbling ? wobble : c.delay);
                if (! lines.batched.canReadAhead (delay, ahead))
                    break;
                delays.push_back (delay);
            }
            ASSERT_FALSE (delays.empty());

            std::vector<float> run (delays.size());
            lines.batched.readAheadRun (delays.data(), run.data(), (int) delays.size());
            for (size_t i = 0; i < delays.size(); ++i)
                EXPECT_EQ (run[i], lines.stepped.readAhead (delays[i], (int) i)) << "sample " << i;
        }
    }

    // Long after a clear at a long delay, every tap is older than the clear.
    FractionalDelayLine line;
    line.prepare (40);
    for (int i = 0; i < 100; ++i)
        line.push (1.0f);
    line.clear();
    line.push (2.0f);
    const float delays[4] = { 30.0f, 31.5f, 30.25f, 33.0f };
    float run[4] = { 9.0f, 9.0f, 9.0f, 9.0f };
    line.readAheadRun (delays, run, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (run[i], 0.0f) << "sample " << i;
}

TEST (DelayLine, ReadAheadIsRefusedOnceTheTapsReachThePushesInBetween)
{
    FractionalDelayLine line;
    line.prepare (40);
    EXPECT_TRUE (line.canReadAhead (1.0f, 0));
    EXPECT_TRUE (line.canReadAhead (12.0f, 10));
    EXPECT_FALSE (line.canReadAhead (11.99f, 10));
    EXPECT_FALSE (line.canReadAhead (2.5f, 1));
    EXPECT_TRUE (line.canReadAhead (3.0f, 1));
    EXPECT_TRUE (line.canReadAhead (90.0f, 38)) << "a delay past the longest reads at the longest";
    EXPECT_FALSE (line.canReadAhead (90.0f, 39));
}

TEST (DelayLine, BlockPushMatchesSinglePushesAcrossTheWrap)
{
    for (const int length : { 0, 1, 5, 63, 64, 65, 200 })
    {
        SCOPED_TRACE (length);
        LinePair lines (50, -1);
        std::vector<float> block ((size_t) length);
        for (int i = 0; i < length; ++i)
            block[(size_t) i] = -3.0f * (float) i;

        for (const float x : block)
            lines.stepped.push (x);
        lines.batched.push (block.data(), length);

        for (float d = 1.0f; d <= 40.0f; d += 0.5f)
            ASSERT_EQ (lines.batched.read (d), lines.stepped.read (d)) << "delay " << d;
    }
}

// A run read at once gives each sample's own read ahead, for runs longer than the line
// works out at a time and delays out of range.
TEST (DelayLine, RunReadMatchesReadsOneByOne)
{
    LinePair lines (300, 250);
    std::vector<float> delays;
    for (int i = 0; i < 150; ++i)
        delays.push_back (i % 17 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                      : (i % 13 == 0 ? 500.0f : (i % 11 == 0 ? -3.0f : (float) i * 0.37f + 0.5f)));

    std::vector<float> run (delays.size());
    lines.batched.readAheadRun (delays.data(), run.data(), (int) delays.size());
    for (size_t i = 0; i < delays.size(); ++i)
        EXPECT_EQ (run[i], lines.stepped.readAhead (delays[i], (int) i)) << "sample " << i;
}
