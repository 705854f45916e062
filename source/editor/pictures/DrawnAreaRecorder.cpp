#include "DrawnAreaRecorder.h"

#include <cmath>

DrawnAreaRecorder::DrawnAreaRecorder (juce::Rectangle<int> targetArea, float physicalScale)
    : target (targetArea), scale (physicalScale)
{
    state.clip = target.toFloat();
}

void DrawnAreaRecorder::setOrigin (juce::Point<int> origin)
{
    state.transform = juce::AffineTransform::translation (origin).followedBy (state.transform);
}

void DrawnAreaRecorder::addTransform (const juce::AffineTransform& t)
{
    state.transform = t.followedBy (state.transform);
}

// As the software renderer reports it: the scale a transform gives an area, on top of the
// target's own.
float DrawnAreaRecorder::getPhysicalPixelScaleFactor() const
{
    return scale * std::sqrt (std::abs (state.transform.getDeterminant()));
}

void DrawnAreaRecorder::clipTo (juce::Rectangle<float> targetArea)
{
    state.clip = state.clip.getIntersection (targetArea);
}

bool DrawnAreaRecorder::clipToRectangle (const juce::Rectangle<int>& r)
{
    clipTo (r.toFloat().transformedBy (state.transform));
    return ! isClipEmpty();
}

bool DrawnAreaRecorder::clipToRectangleList (const juce::RectangleList<int>& list)
{
    clipTo (list.getBounds().toFloat().transformedBy (state.transform));
    return ! isClipEmpty();
}

void DrawnAreaRecorder::clipToPath (const juce::Path& path, const juce::AffineTransform& t)
{
    clipTo (path.getBoundsTransformed (t.followedBy (state.transform)));
}

void DrawnAreaRecorder::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t)
{
    clipTo (image.getBounds().toFloat().transformedBy (t.followedBy (state.transform)));
}

bool DrawnAreaRecorder::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return state.clip.intersects (r.toFloat().transformedBy (state.transform));
}

juce::Rectangle<int> DrawnAreaRecorder::getClipBounds() const
{
    return state.clip.transformedBy (state.transform.inverted()).getSmallestIntegerContainer();
}

bool DrawnAreaRecorder::isClipEmpty() const
{
    return state.clip.isEmpty();
}

void DrawnAreaRecorder::saveState()
{
    saved.push_back (state);
}

void DrawnAreaRecorder::restoreState()
{
    if (saved.empty())
        return;
    state = saved.back();
    saved.pop_back();
}

void DrawnAreaRecorder::note (juce::Rectangle<float> userArea)
{
    noteInTarget (userArea.transformedBy (state.transform));
}

void DrawnAreaRecorder::noteInTarget (juce::Rectangle<float> targetArea)
{
    // A shape's antialiased edge stays in the pixels its bounds touch; a resampled picture
    // may reach one further.
    const auto area = targetArea.getSmallestIntegerContainer().expanded (1)
                          .getIntersection (state.clip.getSmallestIntegerContainer())
                          .getIntersection (target);
    if (! area.isEmpty())
        drawn.push_back (area);
}

void DrawnAreaRecorder::fillRect (const juce::Rectangle<int>& r, bool)
{
    note (r.toFloat());
}

void DrawnAreaRecorder::fillRect (const juce::Rectangle<float>& r)
{
    note (r);
}

void DrawnAreaRecorder::fillRectList (const juce::RectangleList<float>& list)
{
    for (const auto& r : list)
        note (r);
}

void DrawnAreaRecorder::fillPath (const juce::Path& path, const juce::AffineTransform& t)
{
    noteInTarget (path.getBoundsTransformed (t.followedBy (state.transform)));
}

void DrawnAreaRecorder::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    noteInTarget (image.getBounds().toFloat().transformedBy (t.followedBy (state.transform)));
}

void DrawnAreaRecorder::drawLine (const juce::Line<float>& line)
{
    note (juce::Rectangle<float> (line.getStart(), line.getEnd()).expanded (1.0f));
}

void DrawnAreaRecorder::setFont (const juce::Font& f)
{
    state.font = f;
}

const juce::Font& DrawnAreaRecorder::getFont()
{
    return state.font;
}

// Each glyph sits on its baseline at its position. No glyph of a font reaches further left of
// its position than a third of the font's height, further right than one and a half heights
// (at its horizontal scale), or further above and below than its ascent and descent with a
// quarter of the height to spare (accents, a bold face's thickening).
void DrawnAreaRecorder::drawGlyphs (juce::Span<const uint16_t> glyphs, juce::Span<const juce::Point<float>> positions,
                                    const juce::AffineTransform& t)
{
    if (glyphs.empty())
        return;

    const auto& f = state.font;
    const float h = f.getHeight();
    const float left = -h / 3.0f, right = 1.5f * h * juce::jmax (1.0f, f.getHorizontalScale());
    const float top = -f.getAscent() - 0.25f * h, bottom = f.getDescent() + 0.25f * h;

    juce::Rectangle<float> span;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const auto p = positions[i];
        const auto box = juce::Rectangle<float>::leftTopRightBottom (p.x + left, p.y + top, p.x + right, p.y + bottom);
        span = i == 0 ? box : span.getUnion (box);
    }
    noteInTarget (span.transformedBy (t.followedBy (state.transform)));
}

std::unique_ptr<juce::ImageType> DrawnAreaRecorder::getPreferredImageTypeForTemporaryImages() const
{
    return std::make_unique<juce::SoftwareImageType>();
}
