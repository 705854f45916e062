#pragma once

// What the processor running the plug-in offers beyond the baseline the code is built for,
// decided once when the library loads (the audio thread never waits on a first-use guard).
// Functions with a version for wider registers are marked FERROVANE_TARGET_AVX2 and are
// called only where hasAvx2() says so.
#if defined(__x86_64__) && defined(__GNUC__)
#define FERROVANE_HAS_AVX2_VERSIONS 1
#define FERROVANE_TARGET_AVX2 __attribute__ ((target ("avx2")))
#else
#define FERROVANE_HAS_AVX2_VERSIONS 0
#define FERROVANE_TARGET_AVX2
#endif

namespace ferrovane::cpu
{
bool hasAvx2() noexcept;
} // namespace ferrovane::cpu
