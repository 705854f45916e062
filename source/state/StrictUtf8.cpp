#include "StrictUtf8.h"

namespace ferrovane
{
bool isStrictUtf8 (const char* bytes, size_t length)
{
    if (bytes == nullptr)
        return length == 0;

    const auto* s = reinterpret_cast<const unsigned char*> (bytes);
    size_t i = 0;

    while (i < length)
    {
        const unsigned char lead = s[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The lead byte decides the length and the range the second byte may take; that range
        // is what rules out overlong forms, surrogates and code points past U+10FFFF.
        int continuations = 0;
        unsigned char secondLow = 0x80, secondHigh = 0xBF;

        if (lead >= 0xC2 && lead <= 0xDF)
        {
            continuations = 1;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            continuations = 2;
            if (lead == 0xE0)
                secondLow = 0xA0; // below: overlong
            else if (lead == 0xED)
                secondHigh = 0x9F; // above: a surrogate
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            continuations = 3;
            if (lead == 0xF0)
                secondLow = 0x90; // below: overlong
            else if (lead == 0xF4)
                secondHigh = 0x8F; // above: past U+10FFFF
        }
        else
        {
            return false; // a stray continuation byte, C0/C1 (always overlong) or F5 to FF
        }

        if (length - i <= (size_t) continuations)
            return false;

        if (s[i + 1] < secondLow || s[i + 1] > secondHigh)
            return false;

        for (int k = 2; k <= continuations; ++k)
            if ((s[i + (size_t) k] & 0xC0) != 0x80)
                return false;

        i += (size_t) continuations + 1;
    }

    return true;
}
} // namespace ferrovane
