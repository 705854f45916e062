#include "EngineRig.h"
#include "engine/CpuFeatures.h"

#include <gtest/gtest.h>

// With steady settings the output does not depend on how the host cuts the stream into
// blocks. Blocks of one sample take every read before the next push, as a sample-by-sample
// engine would; longer blocks read a run of taps before pushing it, so this holds them to
// the same result, down to delays shorter than the run. Nor does it depend on whether the
// processor has AVX2: its versions of the engine's passes give the baseline's bits.
using namespace engine_test;

namespace
{
struct Setting
{
    const char* id;
    float value;
};

struct BlockSizeCase
{
    const char* name;
    double sampleRate;
    std::vector<Setting> settings;
    float amplitude = 0.5f;
};

Stereo burstsAndSilence (size_t n, double sampleRate, float amplitude)
{
    juce::Random random (7);
    Stereo s (n);
    const auto burst = (size_t) (0.05 * sampleRate) + 3;
    for (size_t i = 0; i < burst; ++i)
    {
        s.left[i] = amplitude * (random.nextFloat() * 2.0f - 1.0f);
        s.right[i] = amplitude * (random.nextFloat() * 2.0f - 1.0f);
    }
    // A second burst after the loop has had time to fall silent.
    for (size_t i = n / 2; i < n / 2 + burst; ++i)
        s.left[i] = s.right[i] = 0.6f * amplitude * (random.nextFloat() * 2.0f - 1.0f);
    return s;
}

const BlockSizeCase blockSizeCases[] = {
    { "defaults", 48000.0, {} },
    { "shortest delay at a low rate, both loops", 1000.0, { { "timeMode", 1.0f }, { "time", 0.0f }, { "feedback", 0.9f }, { "pingpong", 0.0f }, { "lrOffset", 2.0f } } },
    { "runaway loop at a 3 ms delay", 8000.0, { { "timeMode", 1.0f }, { "time", 0.001f }, { "feedback", 1.05f } } },
    // So quiet that the detector counts silence before the limiter's make-up brings it up.
    { "runaway loop falls silent", 4000.0, { { "timeMode", 1.0f }, { "time", 0.01f }, { "feedback", 1.01f } }, 1.0e-10f },
    { "every stage", 44100.0, { { "feedback", 1.1f }, { "hpf", 0.3f }, { "lpf", 0.8f }, { "lofiOn", 1.0f }, { "lofiPlus", 1.0f }, { "lofiAmt", 1.0f }, { "stereo", 1.8f }, { "xWide", 1.0f }, { "duck", 1.0f } } },
    { "LoFi hold", 22050.0, { { "lofiOn", 1.0f }, { "lofiAmt", 0.7f }, { "feedback", 0.6f }, { "mix", 0.7f } } },
};

Stereo renderInBlocks (const BlockSizeCase& c, int blockSize, const Stereo& input, bool& fellSilent)
{
    EngineRig rig (c.sampleRate, Layout::stereoInStereoOut, blockSize);
    rig.playHead.bpm = 120.0;
    for (const auto& s : c.settings)
        rig.set (s.id, s.value);
    rig.prepare();

    Stereo output (input.size());
    fellSilent = false;
    const size_t step = 2000;
    for (size_t start = 0; start < input.size(); start += step)
    {
        const size_t n = std::min (step, input.size() - start);
        Stereo part (n);
        std::copy_n (input.left.begin() + (std::ptrdiff_t) start, n, part.left.begin());
        std::copy_n (input.right.begin() + (std::ptrdiff_t) start, n, part.right.begin());
        const auto out = rig.render (part);
        std::copy (out.left.begin(), out.left.end(), output.left.begin() + (std::ptrdiff_t) start);
        std::copy (out.right.begin(), out.right.end(), output.right.begin() + (std::ptrdiff_t) start);
        fellSilent = fellSilent || rig.processor.getEngine().isLoopSilenced();
    }
    return output;
}
} // namespace

TEST (BlockSize, OutputIsTheSameForEveryBlockSize)
{
    for (const auto& c : blockSizeCases)
    {
        SCOPED_TRACE (c.name);
        const auto input = burstsAndSilence ((size_t) (4.0 * c.sampleRate), c.sampleRate, c.amplitude);

        bool referenceFellSilent = false;
        const auto reference = renderInBlocks (c, 1, input, referenceFellSilent);
        if (std::string (c.name) == "runaway loop falls silent")
        {
            EXPECT_TRUE (referenceFellSilent) << "the case must reach the silence detector";
        }

        for (const int blockSize : { 7, 64, 100, 512 })
        {
            bool fellSilent = false;
            const auto output = renderInBlocks (c, blockSize, input, fellSilent);
            EXPECT_EQ (output.left, reference.left) << "block size " << blockSize;
            EXPECT_EQ (output.right, reference.right) << "block size " << blockSize;
        }
    }
}

TEST (InstructionSet, Avx2VersionsGiveTheBaselineBits)
{
    if (! ferrovane::cpu::hasAvx2())
        GTEST_SKIP() << "this processor runs the baseline versions only";

    struct RestoreAvx2
    {
        ~RestoreAvx2() { ferrovane::cpu::useAvx2WhereAvailable (true); }
    } restore;

    for (const auto& c : blockSizeCases)
    {
        SCOPED_TRACE (c.name);
        const auto input = burstsAndSilence ((size_t) (2.0 * c.sampleRate), c.sampleRate, c.amplitude);
        for (const int blockSize : { 64, 100 })
        {
            bool fellSilent = false;
            ferrovane::cpu::useAvx2WhereAvailable (true);
            const auto avx2 = renderInBlocks (c, blockSize, input, fellSilent);
            ferrovane::cpu::useAvx2WhereAvailable (false);
            ASSERT_FALSE (ferrovane::cpu::hasAvx2());
            const auto baseline = renderInBlocks (c, blockSize, input, fellSilent);
            EXPECT_EQ (avx2.left, baseline.left) << "block size " << blockSize;
            EXPECT_EQ (avx2.right, baseline.right) << "block size " << blockSize;
        }
    }
}
