#include "EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine_test;

namespace
{
// Wet only, a single repeat, no offset unless a case asks for one.
void setSingleRepeat (EngineRig& rig)
{
    rig.set ("mix", 1.0f);
    rig.set ("feedback", 0.0f);
    rig.set ("pingpong", 0.0f);
    rig.set ("lrOffset", 0.0f);
}

struct EchoCase
{
    const char* what;
    int timeMode;          // 0 HOST, 1 ms
    float time;
    std::optional<double> bpm;
    float lrOffset;
    bool pingpong;
    double expectedLeftMs, expectedRightMs;
};

// Renders a click after a pre-roll of silence and checks where each side's first repeat
// sits, as the centre of mass of the repeat (exact for fractional delays too). With
// ping-pong the right side's first repeat is the left repeat passed on, one delay later.
void expectEchoesAt (const EchoCase& c, double sampleRate)
{
    SCOPED_TRACE (testing::Message() << c.what << " at " << sampleRate << " Hz");
    EngineRig rig (sampleRate);
    setSingleRepeat (rig);
    rig.set ("timeMode", (float) c.timeMode);
    rig.set ("time", c.time);
    rig.set ("lrOffset", c.lrOffset);
    rig.set ("pingpong", c.pingpong ? 1.0f : 0.0f);
    rig.playHead.bpm = c.bpm;
    rig.prepare();

    // Long enough for a new host tempo to glide in at two samples per sample.
    rig.renderSilence ((size_t) rig.samplesFromMs (6000.0));

    const double expectedL = c.expectedLeftMs * sampleRate / 1000.0;
    const double expectedR = c.expectedRightMs * sampleRate / 1000.0;
    const auto length = (size_t) (std::max (expectedL, expectedR) + sampleRate * 0.2);
    const auto out = rig.render (click (length, 0, 0.01f, 0.01f));

    const auto windowStart = [] (double at) { return (size_t) std::max (0.0, at - 64.0); };
    EXPECT_NEAR (centroid (out.left, windowStart (expectedL), 160), expectedL, 0.25);
    EXPECT_NEAR (centroid (out.right, windowStart (expectedR), 160), expectedR, 0.25);

    // Nothing but the one repeat: the window holds all of it.
    const double totalLeft = area (out.left, 0, out.size());
    EXPECT_NEAR (area (out.left, windowStart (expectedL), 160), totalLeft, 1.0e-6);
}
} // namespace

TEST (DelayTime, RepeatsSitWhereTheTimeSaysInMilliseconds)
{
    const EchoCase cases[] = {
        { "1 ms, ping-pong", 1, 0.0f, {}, 0.0f, true, 1.0, 2.0 },
        { "250 ms", 1, 249.0f / 1999.0f, {}, 0.0f, false, 250.0, 250.0 },
        { "500 ms, right 12 ms later", 1, 499.0f / 1999.0f, {}, 12.0f, false, 500.0, 512.0 },
        { "1000 ms, right 30 ms earlier", 1, 999.0f / 1999.0f, {}, -30.0f, false, 1000.0, 970.0 },
        { "ping-pong cancels the offset", 1, 499.0f / 1999.0f, {}, 12.0f, true, 500.0, 1000.0 },
        { "2000 ms, the right side stops at 2000", 1, 1.0f, {}, 30.0f, false, 2000.0, 2000.0 },
        { "the host tempo does not move a time in ms", 1, 249.0f / 1999.0f, 90.0, 0.0f, false, 250.0, 250.0 },
    };

    for (double sr : testRates)
        for (const auto& c : cases)
            expectEchoesAt (c, sr);
}

TEST (DelayTime, RepeatsFollowTheHostTempoInHostMode)
{
    const EchoCase cases[] = {
        { "1/4 at 120 BPM, ping-pong", 0, 10.0f / 16.0f, 120.0, 0.0f, true, 500.0, 1000.0 },
        { "1/4 at 120 BPM, right 12 ms later", 0, 10.0f / 16.0f, 120.0, 12.0f, false, 500.0, 512.0 },
        { "1/8 at 90 BPM, right 7 ms earlier", 0, 7.0f / 16.0f, 90.0, -7.0f, false, 1000.0 / 3.0, 1000.0 / 3.0 - 7.0 },
        { "1/1 at 90 BPM", 0, 15.0f / 16.0f, 90.0, 0.0f, false, 8000.0 / 3.0, 8000.0 / 3.0 },
        { "1/8D at 90 BPM", 0, 8.0f / 16.0f, 90.0, 0.0f, false, 500.0, 500.0 },
        { "no tempo from the host: 120 BPM", 0, 10.0f / 16.0f, {}, 0.0f, false, 500.0, 500.0 },
        { "1bar at 20 BPM is capped at 10 s", 0, 1.0f, 20.0, 30.0f, false, 10000.0, 10000.0 },
    };

    for (double sr : testRates)
        for (const auto& c : cases)
            expectEchoesAt (c, sr);
}

// The read positions start on the delay the parameters ask for, so the very first
// repeat after prepareToPlay lands in place instead of gliding in from one sample.
TEST (DelayTime, TheFirstRepeatAfterPrepareIsInPlace)
{
    struct Case { const char* what; int timeMode; float time; double ms; };
    const Case cases[] = {
        { "500 ms", 1, 499.0f / 1999.0f, 500.0 },
        { "1/4 at the last known 120 BPM", 0, 10.0f / 16.0f, 500.0 },
        { "1/2D at the last known 120 BPM", 0, 14.0f / 16.0f, 1500.0 },
    };

    for (double sr : testRates)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << sr << " Hz");
            EngineRig rig (sr);
            setSingleRepeat (rig);
            rig.set ("timeMode", (float) c.timeMode);
            rig.set ("time", c.time);
            rig.prepare();

            const double expected = c.ms * sr / 1000.0;
            const auto out = rig.render (click ((size_t) (expected + sr * 0.1), 0, 0.01f, 0.01f));
            const auto start = (size_t) expected - 64;
            EXPECT_NEAR (centroid (out.left, start, 160), expected, 0.25);
            EXPECT_NEAR (area (out.left, start, 160), area (out.left, 0, out.size()), 1.0e-9);
            EXPECT_GT (area (out.left, start, 160), 0.013);
        }
    }
}

//==============================================================================
namespace
{
// Runs of consecutive samples below half the steady level.
std::vector<std::pair<size_t, size_t>> findDips (const std::vector<float>& x, float steadyLevel)
{
    std::vector<std::pair<size_t, size_t>> dips; // start, length
    for (size_t i = 0; i < x.size(); ++i)
    {
        if (std::abs (x[i]) >= 0.5f * steadyLevel)
            continue;
        if (! dips.empty() && dips.back().first + dips.back().second == i)
            ++dips.back().second;
        else
            dips.push_back ({ i, 1 });
    }
    return dips;
}
} // namespace

// A tempo change in HOST mode mutes the repeats once, for 32 samples, and lets the read
// position race to the new time; the repeats must not be muted again on every block of
// the 50 ms glide that follows. A constant input makes the repeats constant wherever
// the read position is, so any dip in their level is a fade.
TEST (DelayTime, ATempoChangeFadesTheRepeatsOnce)
{
    for (double sr : testRates)
    {
        for (int blockSize : { 32, 512 })
        {
            SCOPED_TRACE (testing::Message() << sr << " Hz, blocks of " << blockSize);
            EngineRig rig (sr, Layout::stereoInStereoOut, blockSize);
            setSingleRepeat (rig);
            rig.set ("timeMode", 0.0f);
            rig.set ("time", 10.0f / 16.0f);
            rig.playHead.bpm = 120.0;
            rig.prepare();

            auto constant = [] (size_t n)
            {
                Stereo s (n);
                std::fill (s.left.begin(), s.left.end(), 0.25f);
                std::fill (s.right.begin(), s.right.end(), 0.25f);
                return s;
            };

            const auto steadyOut = rig.render (constant ((size_t) (1.0 * sr) / (size_t) blockSize * (size_t) blockSize));
            const float steadyLevel = steadyOut.left.back();
            ASSERT_GT (steadyLevel, 0.25f);

            for (double bpm : { 100.0, 120.0, 87.0 })
            {
                SCOPED_TRACE (testing::Message() << "to " << bpm << " BPM");
                rig.playHead.bpm = bpm;
                const auto out = rig.render (constant ((size_t) (1.0 * sr) / (size_t) blockSize * (size_t) blockSize));

                const auto dips = findDips (out.left, steadyLevel);
                ASSERT_EQ (dips.size(), 1u);
                EXPECT_EQ (dips[0].first, 0u) << "the fade starts with the jump";
                EXPECT_LE (dips[0].second, 16u);
                EXPECT_EQ (findDips (out.right, steadyLevel), dips);

                // The glide (2 samples per sample) is over well within the second.
                EXPECT_NEAR (rig.processor.getEngine().delayLoop().readPosition (0), 60.0 / bpm * sr, 0.01);
                EXPECT_NEAR (out.left.back(), steadyLevel, 1.0e-6f);
            }
        }
    }
}

// Time, tempo and time-mode changes mid-stream glide the read position; the only step
// the repeats may take is the HOST fade's mute, never more than their own level.
TEST (DelayTime, ChangesMidStreamStayWithinTheGlideAndTheFade)
{
    struct Change
    {
        const char* what;
        std::function<void (EngineRig&)> apply;
        bool hostFade; // a HOST-mode jump may mute the repeats in one step
    };

    const Change changes[] = {
        { "ms: 250 -> 800 ms", [] (EngineRig& r) { r.set ("time", 799.0f / 1999.0f); }, false },
        { "ms: 800 -> 100 ms", [] (EngineRig& r) { r.set ("time", 99.0f / 1999.0f); }, false },
        { "ms: tempo change is ignored", [] (EngineRig& r) { r.playHead.bpm = 70.0; }, false },
        { "ms -> HOST snaps 100 ms to 1/8 at 70 BPM", [] (EngineRig& r) { r.set ("timeMode", 0.0f); }, true },
        { "HOST: tempo 70 -> 140", [] (EngineRig& r) { r.playHead.bpm = 140.0; }, true },
        { "HOST: 1/8 -> 1/4D", [] (EngineRig& r) { r.set ("time", 11.0f / 16.0f); }, true },
        { "HOST -> ms keeps the time", [] (EngineRig& r) { r.set ("timeMode", 1.0f); }, false },
    };

    for (double sr : testRates)
    {
        SCOPED_TRACE (testing::Message() << sr << " Hz");
        EngineRig rig (sr, Layout::stereoInStereoOut, 256);
        setSingleRepeat (rig);
        rig.set ("timeMode", 1.0f);
        rig.set ("time", 249.0f / 1999.0f);
        rig.playHead.bpm = 120.0;
        rig.prepare();

        const double hz = 220.0;
        const auto segment = (size_t) (2.0 * sr);
        size_t phase = 0;
        auto nextSegment = [&]
        {
            Stereo s (segment);
            for (size_t i = 0; i < segment; ++i, ++phase)
                s.left[i] = s.right[i] = 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) phase / sr);
            return s;
        };

        const auto warmUp = rig.render (nextSegment());
        const float level = peak (warmUp.left, segment / 2, segment / 2);
        const float steadySlope = level * (float) (2.0 * juce::MathConstants<double>::pi * hz / sr);
        float previous = warmUp.left.back();

        for (const auto& change : changes)
        {
            SCOPED_TRACE (change.what);
            change.apply (rig);
            const auto out = rig.render (nextSegment());

            float largestStep = 0.0f;
            for (float x : out.left)
            {
                largestStep = std::max (largestStep, std::abs (x - previous));
                previous = x;
            }

            // In ms the read position moves by at most 1.25 samples per sample, so the
            // repeats are at most 2.25 times steeper than the sine itself.
            const float allowed = change.hostFade ? level * 1.02f : steadySlope * 2.25f * 1.05f;
            EXPECT_LE (largestStep, allowed);
            EXPECT_NEAR (peak (out.left, segment / 2, segment / 2), level, 0.02f * level) << "settled again";
        }
    }
}
