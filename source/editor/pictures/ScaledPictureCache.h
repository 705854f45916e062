#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <tuple>

// Pictures resampled once to the size they are drawn at, so that painting is a plain blit.
//
// The window draws every picture at a size that depends only on the window's size: the
// background, each knob frame and overlay, each switch picture. Scaling them while painting
// is slow and, with JUCE's interpolation, aliases badly when a picture shrinks by more than
// half (512 px knob frames drawn at 52 px). Here each (picture, source area, size) is
// resampled once with an area-averaging filter (a linear one where it grows) and kept.
//
// One cache serves every open window, so windows of the same size share their copies. The
// open windows own it (getShared()); it is destroyed with the last owner. Each window tells
// the cache when it takes a new size and when it has settled there: copies that no open
// window has drawn at its current size (or, until it settles, at its size before) are let go.
// Past that, copies are dropped least recently used first once the cache holds more than its
// budget. Message thread only, like painting; a lock makes a stray call harmless.
class ScaledPictureCache
{
public:
    // The cache of the open windows, created on first demand.
    static std::shared_ptr<ScaledPictureCache> getShared();

    explicit ScaledPictureCache (size_t budgetBytes = defaultBudgetBytes);

    // A resampled copy and the part of it that is not fully transparent (drawing only that
    // part saves most of the work for a pointer overlay that covers a tenth of its square).
    struct Picture
    {
        juce::Image image;
        juce::Rectangle<int> inkBounds;
        juce::Image ink; // the inkBounds part of image, sharing its pixels
    };

    // area of source (clipped to the picture) resampled to width x height. A null source,
    // an empty area or a size below 1 x 1 gives a null image.
    Picture getPicture (const juce::Image& source, juce::Rectangle<int> area, int width, int height);
    juce::Image get (const juce::Image& source, juce::Rectangle<int> area, int width, int height)
    {
        return getPicture (source, area, width, height).image;
    }

    // A window (any address that stays the same while it is open) took a new size: what it
    // draws from now belongs to that size, and copies of its size before the previous one go.
    void windowResized (const void* window);
    // The window has drawn itself at its new size: copies of its sizes before go too.
    void windowSettled (const void* window);
    // The window closed: copies only it drew go.
    void windowClosed (const void* window);

    // Pixel memory of the copies held.
    size_t bytesHeld() const;
    int numPictures() const;

    // The resampling itself: area averaging where the picture shrinks, linear interpolation
    // where it grows, separately per axis, on premultiplied pixels. An area without any
    // transparency gives an RGB image (drawn as a copy, not a blend).
    static juce::Image resample (const juce::Image& source, juce::Rectangle<int> area, int width, int height);

    static constexpr size_t defaultBudgetBytes = (size_t) 160 * 1024 * 1024;

private:
    using Key = std::tuple<const void*, int, int, int, int, int, int>;

    struct Entry
    {
        juce::Image source; // keeps the source's pixel data, and so the key's address, alive
        Picture scaled;
        juce::uint64 lastUse = 0;
    };

    void evictToBudget (const Key& keep);
    // Lets go of the copies no open window has used since its oldest size still kept.
    void letGoOfUnusedSizes();

    // Per open window, the use count when it took its current size and its size before.
    struct WindowSizes
    {
        juce::uint64 current = 0, previous = 0;
    };
    std::map<const void*, WindowSizes> windows;

    mutable juce::CriticalSection lock;
    std::map<Key, Entry> entries;
    size_t budget;
    size_t held = 0;
    juce::uint64 useCounter = 0;
};

// Draws area of picture into dest through the shared cache, then moved by transform: a copy
// resampled once to dest's size in device pixels (the context's own scale included), drawn
// as a plain blit when nothing else moves it.
void drawScaledPicture (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area,
                        juce::Rectangle<float> dest, const juce::AffineTransform& transform = {});
