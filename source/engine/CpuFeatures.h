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
// True where the processor has AVX2 and its versions are in use.
bool hasAvx2() noexcept;

// Makes every function run its baseline version even where the processor has AVX2 (false),
// or lets the processor decide again (true): for holding the two versions to the same
// results. Not while audio is being processed.
void useAvx2WhereAvailable (bool use) noexcept;
} // namespace ferrovane::cpu
