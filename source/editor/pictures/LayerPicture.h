#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// A layer of drawing kept as a picture: rendered once over transparency into an image that
// covers its area in device pixels, then copied on each paint instead of drawn again. The
// layer lands on the same pixels either way (same positions, same sampling), composited in
// one step rather than shape by shape.
namespace LayerPicture
{
using Draw = std::function<void (juce::Graphics&)>;

// A rendered layer: the picture and the area it covers in the caller's coordinates.
struct Picture
{
    juce::Image image;
    juce::Rectangle<int> area;

    bool isValid() const { return image.isValid(); }
};

// How much of its area a layer covers.
enum class Cover
{
    partly, // drawn over transparency; at device scale 1 the picture is cut down to its ink
    whole   // opaque over all of its area: a picture started opaque black, which is copied
            // as it is rather than blended
};

// The layer as draw paints it in the caller's coordinates, limited to area, at the device
// scale of g (its physical pixels per unit). A layer that covers its area partly is cut down,
// at scale 1, to the part that holds any ink, so that copying it touches no more pixels than
// drawing did.
Picture render (const juce::Graphics& g, juce::Rectangle<int> area, const Draw& draw, Cover cover = Cover::partly);

// Copies a rendered layer back in place (a plain blit at device scale 1).
void blit (juce::Graphics& g, const Picture& picture);

float deviceScaleOf (const juce::Graphics& g);

// The smallest rectangle holding every pixel of image that is not fully transparent (the
// whole image when it has no alpha channel, empty when nothing shows).
juce::Rectangle<int> inkBounds (const juce::Image& image);
} // namespace LayerPicture

// One kept layer, rebuilt when its inputs or the device scale change. Inputs is any type
// with ==; it holds everything that changes what the layer draws or where. areaOf gives the
// area the layer can draw in (asked only when the layer is rebuilt).
template <typename Inputs>
class CachedLayer
{
public:
    template <typename AreaOf>
    void paint (juce::Graphics& g, const Inputs& inputs, AreaOf&& areaOf, const LayerPicture::Draw& draw)
    {
        const float scale = LayerPicture::deviceScaleOf (g);
        if (! built || ! (inputs == keptInputs) || ! juce::exactlyEqual (scale, keptScale))
        {
            const juce::Rectangle<int> area = areaOf();
            picture = area.isEmpty() ? LayerPicture::Picture() : LayerPicture::render (g, area, draw);
            keptInputs = inputs;
            keptScale = scale;
            built = true;
        }
        if (picture.isValid())
            LayerPicture::blit (g, picture);
    }

private:
    bool built = false;
    LayerPicture::Picture picture;
    Inputs keptInputs {};
    float keptScale = 0.0f;
};
