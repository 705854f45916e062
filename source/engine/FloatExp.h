#pragma once

namespace ferrovane
{
// e^(scale x) of every value in place, in single precision, for gains that stay well inside
// the float range (the duck's): within 1 ulp of the correctly rounded result where
// scale x lies between -87 and 88. Below -87 (and for a NaN) the result is 0; above 88 it
// is e^88. The product scale x is rounded to float first, as a separate multiplication
// would. On processors with AVX2 a version for its wider registers is chosen when the
// plug-in loads; both give the same bits.
void floatExpBlock (float* data, int n, float scale) noexcept;

namespace float_exp_detail
{
    // The two versions behind floatExpBlock, for the tests.
    void expBlockPortable (float* data, int n, float scale) noexcept;
    void expBlockAvx2 (float* data, int n, float scale) noexcept; // only where cpu::hasAvx2()
} // namespace float_exp_detail
} // namespace ferrovane
