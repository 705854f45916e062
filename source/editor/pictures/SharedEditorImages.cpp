/*
 * Promotes a static weak pointer to the live set or, when that has expired, loads ten pictures
 * into a new one, all under one lock.
 */
#include "SharedEditorImages.h"

#include "EmbeddedImages.h"

std::shared_ptr<SharedEditorImages> getSharedEditorImages()
{
    static juce::CriticalSection lock;
    static std::weak_ptr<SharedEditorImages> weakImages;

    // Held through the whole load, so a second caller arriving meanwhile waits and then gets the
    // finished set instead of decoding its own.
    const juce::ScopedLock sl (lock);

    if (auto live = weakImages.lock())
        return live;

    auto images = std::make_shared<SharedEditorImages>();
    images->background = loadFromBinaryName ("Ferrovane_Background.png");
    images->bigKnobFilmstrip = loadFromBinaryName ("Ferrovane_KnobBig_RotationFeel_HardFixedLight_filmstrip_256px_64_vertical.png");
    images->bigKnobOverlay = loadFromBinaryName ("Ferrovane_KnobBig.png");
    images->bigKnobLight = loadFromBinaryName ("Ferrovane_KnobBig_Light2.png");
    images->smallKnobFilmstrip = loadFromBinaryName ("Ferrovane_KnobSmall_NoLight_HardFixedLight_filmstrip_256px_8_vertical.png");
    images->smallKnobOverlay = loadFromBinaryName ("Ferrovane_KnobSmall.png");
    images->smallKnobLight = loadFromBinaryName ("Ferrovane_KnobSmall_Light2.png");
    images->linkKnob = loadFromBinaryName ("Ferrovane_KnobLink.png");
    images->linkKnobLight = loadFromBinaryName ("Ferrovane_KnobLink_Light2.png");
    images->displayFrame = loadFromBinaryName ("Ferrovane_Display_Frame.png");

    // Published only once all pictures are assigned; the local shared pointer keeps the set alive
    // until the caller holds it.
    weakImages = images;
    return images;
}
