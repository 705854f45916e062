#pragma once

#include <cstddef>

namespace ferrovane
{
// Whether the bytes are well-formed UTF-8 and nothing else: every sequence in its shortest
// form (no overlong encodings such as C0 AF for '/'), no UTF-16 surrogates (U+D800 to U+DFFF),
// nothing past U+10FFFF, no sequence cut short by the end of the bytes or by a byte that is
// not a continuation byte, and no continuation byte where a sequence should start.
// Whatever passes, JUCE's string classes read and write back byte for byte.
bool isStrictUtf8 (const char* bytes, size_t length);
} // namespace ferrovane
