/*
 * Finds compiled-in pictures by name, decodes them and makes darkened copies. loadFromBinaryName
 * hands the name to getNamedResourceSmart, which tries direct lookups first and scans the resource
 * list last, then decodes the bytes it gets back. makeDarkenedCopy works on an image that is
 * already decoded and draws it into a new one, so the source's pixels stay as they are.
 */
#include "EmbeddedImages.h"

#include "BinaryData.h"

#include <cmath>

namespace
{
const void* lookUpExact (const juce::String& resourceName, int& size)
{
    if (resourceName.isEmpty())
        return nullptr;

    return BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
}
} // namespace

const void* getNamedResourceSmart (const juce::String& name, int& size)
{
    size = 0;

    if (auto* data = lookUpExact (name, size))
        return data;

    const auto lastDot = name.lastIndexOfChar ('.');
    const bool hasDot = lastDot >= 0;
    // Only the last dot splits the name: "knob.png" gives "knob_png", but "a.b.png" gives
    // "a.b_png". The underscored form further down covers "a_b_png".
    const auto base = hasDot ? name.substring (0, lastDot) : juce::String();
    const auto ext = hasDot ? name.substring (lastDot + 1) : juce::String();
    const auto baseUnderscoreExt = base + "_" + ext;

    if (hasDot && ext.isNotEmpty())
    {
        if (auto* data = lookUpExact (baseUnderscoreExt, size))
            return data;

        // Another extension for the same picture ("x.jpg" for the resource "x_png").
        if (auto* data = lookUpExact (base + "_png", size))
            return data;
    }

    const auto underscored = name.replaceCharacters (" -.", "___");

    if (auto* data = lookUpExact (underscored, size))
        return data;

    // Letter case is ignored only in this last pass. A hit is looked up again by its listed
    // spelling, which the exact lookup needs.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String candidate (BinaryData::namedResourceList[i]);

        if (candidate.equalsIgnoreCase (name)
            || candidate.equalsIgnoreCase (underscored)
            || (hasDot && candidate.equalsIgnoreCase (baseUnderscoreExt)))
        {
            if (auto* data = lookUpExact (candidate, size))
                return data;
        }
    }

    size = 0;
    return nullptr;
}

juce::Image loadFromBinaryName (const char* name)
{
    if (name == nullptr || *name == 0)
        return {};

    int size = 0;
    const auto* data = getNamedResourceSmart (juce::String::fromUTF8 (name), size);

    if (data == nullptr || size <= 0)
        return {};

    auto image = juce::ImageCache::getFromMemory (data, size);

    // An image that is already ARGB shares its pixels with the cached decode, so a caller that
    // wants to write to it needs a copy first.
    if (image.isValid() && image.getFormat() != juce::Image::ARGB)
        image = image.convertedToFormat (juce::Image::ARGB);

    return image;
}

juce::Image makeDarkenedCopy (const juce::Image& source, float factor)
{
    if (! source.isValid())
        return {};

    juce::Image result (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);

    {
        juce::Graphics g (result);
        g.drawImageAt (source, 0, 0);
    }

    const auto scale = [factor] (juce::uint8 component) noexcept
    {
        const auto v = std::round ((float) component * factor);
        return (juce::uint8) juce::jlimit (0.0f, 255.0f, v);
    };

    juce::Image::BitmapData pixels (result, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
    {
        auto* row = pixels.getLinePointer (y);

        for (int x = 0; x < pixels.width; ++x)
        {
            auto& p = *reinterpret_cast<juce::PixelARGB*> (row + x * pixels.pixelStride);
            // A factor from 0 to 1 cannot lift a colour above its alpha, which premultiplied
            // pixels require: 200 at 0.45 becomes 90.
            p.setARGB (p.getAlpha(), scale (p.getRed()), scale (p.getGreen()), scale (p.getBlue()));
        }
    }

    return result;
}
