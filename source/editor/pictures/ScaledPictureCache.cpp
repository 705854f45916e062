/*
 * Keeps resampled copies of pictures so that a repeated draw at the same size needs no new
 * resampling. drawScaledPicture works out the size in device pixels, gets the copy from the shared
 * cache and places its visible part. A single counter stamps both the uses of copies and the size
 * changes of windows, so comparing the two tells which copies are stale. Copies leave either
 * because they are older than the sizes open windows still hold or because the byte budget is
 * exceeded.
 */
#include "ScaledPictureCache.h"

#include "LayerPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Counts four bytes per pixel whatever the format. The same sum is added when a copy enters and
// subtracted when it leaves, so the running total stays consistent.
size_t pixelBytes (const juce::Image& image)
{
    return image.isValid() ? (size_t) image.getWidth() * (size_t) image.getHeight() * 4u : 0u;
}

// The pixels must be ARGB, as the cast assumes; resample converts its input before calling this.
bool isOpaque (const juce::Image::BitmapData& data)
{
    for (int y = 0; y < data.height; ++y)
    {
        const auto* line = data.getLinePointer (y);
        for (int x = 0; x < data.width; ++x)
            if (reinterpret_cast<const juce::PixelARGB*> (line + x * data.pixelStride)->getAlpha() != 255)
                return false;
    }
    return true;
}

// Weights of the source samples that make one output sample along an axis.
struct Taps
{
    // Index of the source sample that weights[0] belongs to; weights[k] goes with sample first +
    // k.
    int first = 0;
    std::vector<float> weights;
};

// Output sample i covers [i, i + 1) * step of the source (step = source / output length).
// Shrinking: each source sample counts with the part of it that the span covers. Growing:
// the two source samples nearest to the span's centre, linearly.
std::vector<Taps> makeTaps (int sourceLength, int outputLength)
{
    std::vector<Taps> taps ((size_t) outputLength);
    const double step = (double) sourceLength / (double) outputLength;

    for (int i = 0; i < outputLength; ++i)
    {
        auto& t = taps[(size_t) i];
        if (step > 1.0)
        {
            // Shrinking 5 samples to 2 gives a step of 2.5. Output 0 covers 0 to 2.5 with weights
            // 0.4, 0.4 and 0.2; output 1 starts at sample 2 with 0.2, 0.4 and 0.4. The weights add
            // up to 1, so brightness is kept.
            const double x0 = (double) i * step, x1 = x0 + step;
            const int first = (int) std::floor (x0);
            // A span that ends exactly on a sample's edge leaves the next sample out, and the
            // limit keeps rounding in x1 from reaching past the source.
            const int last = std::min (sourceLength - 1, (int) std::ceil (x1) - 1);
            t.first = first;
            for (int s = first; s <= last; ++s)
            {
                const double cover = std::min (x1, (double) s + 1.0) - std::max (x0, (double) s);
                t.weights.push_back ((float) (std::max (0.0, cover) / step));
            }
        }
        else
        {
            // Sample centres lie at half positions. Growing 2 samples to 4 puts output 1 at 0.25,
            // so it takes 0.75 of sample 0 and 0.25 of sample 1. At equal lengths the centre falls
            // on the sample itself and the values are copied.
            const double centre = ((double) i + 0.5) * step - 0.5;
            const int left = std::clamp ((int) std::floor (centre), 0, sourceLength - 1);
            const int right = std::min (left + 1, sourceLength - 1);
            const float f = (float) std::clamp (centre - (double) left, 0.0, 1.0);
            t.first = left;
            t.weights = { 1.0f - f };
            // At the last sample there is no right neighbour, so that sample takes the full
            // weight.
            if (right != left)
                t.weights.push_back (f);
            else
                t.weights[0] = 1.0f;
        }
    }
    return taps;
}
} // namespace

std::shared_ptr<ScaledPictureCache> ScaledPictureCache::getShared()
{
    static juce::CriticalSection sharedLock;
    // A weak pointer lets the cache die with its last owner; a strong one here would keep the
    // copies until the program ends. The lock makes the check and the creation one step.
    static std::weak_ptr<ScaledPictureCache> shared;

    const juce::ScopedLock sl (sharedLock);
    if (auto live = shared.lock())
        return live;

    auto created = std::make_shared<ScaledPictureCache>();
    shared = created;
    return created;
}

ScaledPictureCache::ScaledPictureCache (size_t budgetBytes) : budget (budgetBytes) {}

ScaledPictureCache::Picture ScaledPictureCache::getPicture (const juce::Image& source, juce::Rectangle<int> area,
                                                            int width, int height)
{
    if (! source.isValid() || width < 1 || height < 1)
        return {};

    // Clipping comes before the key is built, so requests that differ only outside the picture
    // share one copy.
    area = area.getIntersection (source.getBounds());
    if (area.isEmpty())
        return {};

    // A picture is told apart by its pixel object, not its contents: images that share pixels
    // share copies, and changing pixels in place does not refresh a copy already made.
    const Key key { source.getPixelData().get(), area.getX(), area.getY(), area.getWidth(), area.getHeight(), width, height };

    const juce::ScopedLock sl (lock);
    auto found = entries.find (key);
    if (found == entries.end())
    {
        Entry entry;
        entry.source = source;
        entry.scaled.image = resample (source, area, width, height);
        entry.scaled.inkBounds = LayerPicture::inkBounds (entry.scaled.image);
        entry.scaled.ink = entry.scaled.image.getClippedImage (entry.scaled.inkBounds);
        held += pixelBytes (entry.scaled.image);
        found = entries.emplace (key, std::move (entry)).first;
        // The new entry still has lastUse 0 and would be the first to go, so its key is passed as
        // the one to keep. Erasing other map entries leaves found valid.
        evictToBudget (key);
    }

    found->second.lastUse = ++useCounter;
    return found->second.scaled;
}

void ScaledPictureCache::evictToBudget (const Key& keep)
{
    // The last remaining copy stays even when it alone exceeds the budget, because the caller is
    // about to use it.
    while (held > budget && entries.size() > 1)
    {
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->first != keep && (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;

        if (oldest == entries.end())
            return;

        held -= pixelBytes (oldest->second.scaled.image);
        entries.erase (oldest);
    }
}

void ScaledPictureCache::windowResized (const void* window)
{
    const juce::ScopedLock sl (lock);
    auto& sizes = windows[window];
    // If a window resizes at counts 10 and 25, previous becomes 10 and current 25, so copies last
    // used before 10 can go while those of the size just left remain. On the first call previous
    // is 0, which lets nothing go on this window's account.
    sizes.previous = sizes.current;
    sizes.current = ++useCounter;
    letGoOfUnusedSizes();
}

void ScaledPictureCache::windowSettled (const void* window)
{
    const juce::ScopedLock sl (lock);
    auto found = windows.find (window);
    if (found == windows.end())
        return;
    // Call this after the window has painted at its new size. A copy that serves both sizes gets a
    // newer lastUse only by being drawn again, and without that it would be dropped here.
    found->second.previous = found->second.current;
    letGoOfUnusedSizes();
}

void ScaledPictureCache::windowClosed (const void* window)
{
    const juce::ScopedLock sl (lock);
    // Removing a window can raise the line: with previous marks of 10 and 40, closing the first
    // moves it from 10 to 40.
    if (windows.erase (window) > 0)
        letGoOfUnusedSizes();
}

// A copy is kept while some open window has used it since that window's oldest kept size
// began. The oldest beginning over all windows is the line: copies used before it belong to
// no size an open window still has.
void ScaledPictureCache::letGoOfUnusedSizes()
{
    if (windows.empty())
        return; // drawing without a window that tells its size (a snapshot, a test): budget only

    // The smallest mark decides, so a copy that one window still needs survives the resizing of
    // another.
    juce::uint64 line = std::numeric_limits<juce::uint64>::max();
    for (const auto& window : windows)
        line = std::min (line, window.second.previous);

    for (auto it = entries.begin(); it != entries.end();)
    {
        if (it->second.lastUse < line)
        {
            held -= pixelBytes (it->second.scaled.image);
            it = entries.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

size_t ScaledPictureCache::bytesHeld() const
{
    const juce::ScopedLock sl (lock);
    return held;
}

int ScaledPictureCache::numPictures() const
{
    const juce::ScopedLock sl (lock);
    return (int) entries.size();
}

juce::Image ScaledPictureCache::resample (const juce::Image& source, juce::Rectangle<int> area, int width, int height)
{
    // Clipped here as well, because this function is public and can be called without getPicture.
    area = area.getIntersection (source.getBounds());
    if (! source.isValid() || area.isEmpty() || width < 1 || height < 1)
        return {};

    auto input = source.convertedToFormat (juce::Image::ARGB);
    // The mapping starts at the area's corner, so row 0 and sample 0 are the area's own and the
    // tap indices need no offset.
    juce::Image::BitmapData in (input, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                juce::Image::BitmapData::readOnly);

    const auto across = makeTaps (area.getWidth(), width);
    const auto down = makeTaps (area.getHeight(), height);

    // Horizontal pass into floats (premultiplied A, R, G, B), one row of the area at a time.
    const int rows = area.getHeight();
    // Holds one row per source row, already at the output width. Floats carry the fractions into
    // the vertical pass, so rounding to bytes happens once, at the end.
    std::vector<float> middle ((size_t) rows * (size_t) width * 4u);
    for (int y = 0; y < rows; ++y)
    {
        const auto* line = in.getLinePointer (y);
        float* out = middle.data() + (size_t) y * (size_t) width * 4u;
        for (int x = 0; x < width; ++x, out += 4)
        {
            const auto& t = across[(size_t) x];
            float a = 0, r = 0, g = 0, b = 0;
            for (size_t k = 0; k < t.weights.size(); ++k)
            {
                const auto* p = reinterpret_cast<const juce::PixelARGB*> (line + (t.first + (int) k) * in.pixelStride);
                const float w = t.weights[k];
                a += w * p->getAlpha();
                r += w * p->getRed();
                g += w * p->getGreen();
                b += w * p->getBlue();
            }
            out[0] = a, out[1] = r, out[2] = g, out[3] = b;
        }
    }

    const bool opaque = isOpaque (in);
    // The image is created uncleared, since the loops below write each of its pixels. Averaging
    // opaque pixels gives opaque pixels, so alpha can be left out in that case.
    juce::Image result (opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);
    // Adding 0.5 before the cut rounds to nearest, and the limits catch sums that float error
    // pushes slightly past 255.
    auto toByte = [] (float v) { return (juce::uint8) std::clamp ((int) (v + 0.5f), 0, 255); };

    for (int y = 0; y < height; ++y)
    {
        const auto& t = down[(size_t) y];
        auto* line = dst.getLinePointer (y);
        for (int x = 0; x < width; ++x)
        {
            float sum[4] = {};
            for (size_t k = 0; k < t.weights.size(); ++k)
            {
                // Steps down column x of the intermediate rows, four floats per pixel.
                const float* p = middle.data() + ((size_t) (t.first + (int) k) * (size_t) width + (size_t) x) * 4u;
                const float w = t.weights[k];
                for (int c = 0; c < 4; ++c)
                    sum[c] += w * p[c];
            }
            auto* pixel = line + x * dst.pixelStride;
            if (opaque)
            {
                reinterpret_cast<juce::PixelRGB*> (pixel)->setARGB (255, toByte (sum[1]), toByte (sum[2]), toByte (sum[3]));
                continue;
            }
            const auto alpha = toByte (sum[0]);
            // Premultiplied: no colour may exceed its alpha.
            reinterpret_cast<juce::PixelARGB*> (pixel)->setARGB (alpha, std::min (alpha, toByte (sum[1])),
                                                                 std::min (alpha, toByte (sum[2])),
                                                                 std::min (alpha, toByte (sum[3])));
        }
    }
    return result;
}

void drawScaledPicture (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area,
                        juce::Rectangle<float> dest, const juce::AffineTransform& transform)
{
    if (! picture.isValid() || dest.isEmpty())
        return;

    const float deviceScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = std::max (1, juce::roundToInt (dest.getWidth() * deviceScale));
    const int height = std::max (1, juce::roundToInt (dest.getHeight() * deviceScale));

    // When nothing else owns the shared cache, it lasts only for this statement; the returned
    // picture holds its own image handles and stays usable.
    const auto scaled = ScaledPictureCache::getShared()->getPicture (picture, area, width, height);
    // Also null when the copy is fully transparent, as there is then nothing to draw.
    if (! scaled.ink.isValid())
        return;
    const auto ink = scaled.inkBounds;

    // A plain copy needs a whole-number position and a copy exactly as large as dest. At device
    // scale 2 a dest 52 wide gets a copy 104 wide, so it takes the transformed path.
    const bool blit = transform.isIdentity() && juce::exactlyEqual ((float) width, dest.getWidth())
                      && juce::exactlyEqual ((float) height, dest.getHeight())
                      && juce::exactlyEqual (dest.getX(), std::floor (dest.getX()))
                      && juce::exactlyEqual (dest.getY(), std::floor (dest.getY()));
    if (blit)
    {
        g.drawImageAt (scaled.ink, (int) dest.getX() + ink.getX(), (int) dest.getY() + ink.getY());
        return;
    }

    // The order matters: the ink's offset is in copy pixels, so it is applied before scaling to
    // dest's units (52 / 104 = 0.5 in that example). Then come dest's position and the caller's
    // transform.
    const auto placed = juce::AffineTransform::translation ((float) ink.getX(), (float) ink.getY())
                            .scaled (dest.getWidth() / (float) width, dest.getHeight() / (float) height)
                            .translated (dest.getX(), dest.getY())
                            .followedBy (transform);
    g.drawImageTransformed (scaled.ink, placed, false);
}
