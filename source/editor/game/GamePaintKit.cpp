#include "GamePaintKit.h"

#include "../FontResolver.h"

namespace GamePaint
{
juce::String minutesSeconds (int seconds)
{
    return juce::String::formatted ("%02d:%02d", seconds / 60, seconds % 60);
}

const juce::Font& GameFonts::get (float height, bool bold)
{
    const auto key = std::make_pair (height, bold);
    auto found = fonts.find (key);
    if (found == fonts.end())
        found = fonts.emplace (key, FontResolver::makeFont ("Arial", height,
                                                            bold ? juce::Font::bold : juce::Font::plain))
                    .first;
    return found->second;
}

float SpriteScaler::widthAt (const juce::Image& sprite, float height)
{
    return height * (float) sprite.getWidth() / (float) juce::jmax (sprite.getHeight(), 1);
}

void SpriteScaler::draw (juce::Graphics& g, const juce::Image& sprite, float x, float y, float w, float h, float opacity)
{
    const int dw = truncated (w), dh = truncated (h);
    if (! sprite.isValid() || dw <= 0 || dh <= 0)
        return;

    g.setOpacity (opacity);
    g.drawImageAt (scaledCopy (sprite, dw, dh), truncated (x), truncated (y));
}

float SpriteScaler::drawCentred (juce::Graphics& g, const juce::Image& sprite, float height, float cx, float cy,
                                 float opacity)
{
    const float dw = widthAt (sprite, height);
    draw (g, sprite, cx - dw / 2.0f, cy - height / 2.0f, dw, height, opacity);
    return dw;
}

const juce::Image& SpriteScaler::scaledCopy (const juce::Image& sprite, int w, int h)
{
    for (auto& e : entries)
        if (e.source.getPixelData() == sprite.getPixelData() && e.width == w && e.height == h)
            return e.scaled;

    if (entries.size() >= maxEntries)
        entries.clear();

    juce::Image scaled (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics sg (scaled);
        sg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        sg.drawImage (sprite, 0, 0, w, h, 0, 0, sprite.getWidth(), sprite.getHeight());
    }
    entries.push_back ({ sprite, w, h, scaled });
    return entries.back().scaled;
}
} // namespace GamePaint
