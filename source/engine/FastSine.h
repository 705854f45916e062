#pragma once

namespace ferrovane
{
// The sine of every value in place, for the engine's slow oscillators, whose phases stay
// within 0 .. 2 pi plus an offset: evaluated in double precision and rounded to float,
// within one ulp of the correctly rounded sine for |x| <= 8. The range reduction keeps
// that up to thousands of radians but is meaningless past about 1e15. NaN and infinities
// give NaN. On processors with AVX2 a version for its wider registers is
// chosen when the plug-in loads; both give the same bits.
void fastSineBlock (float* data, int n) noexcept;

namespace sine_detail
{
    // The two versions behind fastSineBlock, for the tests.
    void sineBlockPortable (float* data, int n) noexcept;
    void sineBlockAvx2 (float* data, int n) noexcept; // only where cpu::hasAvx2()
} // namespace sine_detail
} // namespace ferrovane
