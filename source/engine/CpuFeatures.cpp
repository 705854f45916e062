/*
 * Detects AVX2 during static initialisation and keeps a switch that can turn its use off, but
 * never on without processor support.
 */
#include "CpuFeatures.h"

namespace ferrovane::cpu
{
namespace
{
const bool processorHasAvx2 = []
{
#if FERROVANE_HAS_AVX2_VERSIONS
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
#else
    return false;
#endif
}();

bool avx2InUse = processorHasAvx2;
} // namespace

bool hasAvx2() noexcept { return avx2InUse; }

void useAvx2WhereAvailable (bool use) noexcept { avx2InUse = use && processorHasAvx2; }
} // namespace ferrovane::cpu
