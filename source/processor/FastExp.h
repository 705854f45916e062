#pragma once

namespace ferrovane
{
// e^x of every value in place, evaluated in double precision and rounded to float: within
// one ulp of the correctly rounded result over the whole float range (0 below -104,
// infinity above 88.8, NaN stays NaN). On processors with AVX2 a version for its wider
// registers is chosen when the plug-in loads; both give the same bits.
void fastExpBlock (float* data, int n) noexcept;

namespace exp_detail
{
    // The two versions behind fastExpBlock, for the tests.
    void expBlockPortable (float* data, int n) noexcept;
    void expBlockAvx2 (float* data, int n) noexcept; // only where cpu::hasAvx2()
} // namespace exp_detail
} // namespace ferrovane
