#pragma once

namespace ferrovane::engine
{
// The wet's stereo width and its air shelf, a gentle lift of the top end: one sample at a
// time, the same arithmetic wherever the wet is shaped.
inline void applyWidth (float& left, float& right, float width) noexcept
{
    const float mid = 0.5f * (left + right);
    const float side = 0.5f * (left - right) * width;
    left = mid + side;
    right = mid - side;
}

struct AirShelf
{
    float stateL = 0.0f, stateR = 0.0f;

    void process (float& left, float& right, float coef) noexcept
    {
        stateL += (left - stateL) * coef;
        stateR += (right - stateR) * coef;
        left += 0.071519256f * (left - stateL);
        right += 0.071519256f * (right - stateR);
    }
};
} // namespace ferrovane::engine
