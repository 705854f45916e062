/*
 * Checks the About content as a plain component, by its painted pixels and its answers to keys,
 * and then the window around it through an Owner. The owner's aboutWindow slot is the link:
 * createOver fills it before returning, openOver leaves it empty until the message loop has run.
 * Outcomes that arrive as posted calls or window events are polled with pumpUntil, while a fixed
 * pumpMessages gives something unwanted the time to show up. The timing tests read their own
 * clock, as pumpUntil only estimates the time passed.
 */
#include "TestOutput.h"
#include "WidgetTestSupport.h"
#include "editor/HeldMouseButton.h"
#include "editor/XServerFocus.h"
#include "editor/browser/AboutWindow.h"

#include <gtest/gtest.h>

// The About window: its content painted without a display, then real windows on a virtual
// display: opening, the keys and buttons that close it, the arming against early focus loss,
// and its lifetime with the window that owns it.
namespace
{
// Pixels in area brighter than the panel (text, outlines).
int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // Brightness is the largest colour channel over 255, so a pixel counts from 128 up (0.502) and
    // not at 127 (0.498).
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                ++n;
    return n;
}

// Compares exactly, without a tolerance: it suits two paintings of the same content, where one
// differing pixel is a real change.
bool sameRegion (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// A stand-in for the plug-in window, on the desktop, holding the About window as the
// plug-in window does.
struct Owner : juce::Component
{
    Owner()
    {
        setBounds (200, 150, 960, 523);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
    }

    AboutWindow* about() const { return dynamic_cast<AboutWindow*> (aboutWindow.get()); }

    // Destroyed before the Component base of Owner, since members go first, so a window held here
    // does not outlive its owner.
    std::unique_ptr<juce::DialogWindow> aboutWindow;
};

// Adds a nominal 10 ms per round, though a round can take longer on a loaded machine: a timeout of
// 1000 means up to 100 rounds, not exactly one second. A condition that already holds returns
// without pumping, and the check after the loop lets the last round count.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = widgettest::waitBoundMs)
{
    for (int waited = 0; waited < timeoutMs && ! condition(); waited += 10)
        widgettest::pumpMessages (10);
    return condition();
}

// In content coordinates, each centred on x = 310, half of the 620 width: 24 + 572 / 2 and 205 +
// 210 / 2.
const juce::Rectangle<int> titleArea (24, 138, 572, 44), makerArea (24, 188, 572, 24), pillArea (205, 226, 210, 28);
} // namespace

TEST (AboutContentLayout, PlacesTextsPillAndOk)
{
    AboutContent content;
    content.setSize (AboutContent::contentWidth, AboutContent::contentHeight);
    EXPECT_EQ (content.okButton.getBounds(), juce::Rectangle<int> (250, 291, 120, 42));
    EXPECT_EQ (content.okButton.getButtonText(), "OK");
    EXPECT_EQ (AboutContent::versionText(), "Version  1.2.1");
    ASSERT_TRUE (content.logo.isValid()) << "the logo picture is embedded";
    EXPECT_EQ (content.logo.getBounds(), juce::Rectangle<int> (0, 0, 260, 86));

    const auto withLogo = widgettest::snapshot (content);
    writeTestOutputPng (withLogo, "about-content.png");
    EXPECT_GT (brightPixels (withLogo, titleArea), 200) << "\"MGA Ferrovane\"";
    EXPECT_GT (brightPixels (withLogo, makerArea.withTrimmedTop (2)), 40) << "\"Mossgrove Audio\"";
    // Leaves out 6 pixels on each side, so the rim of the pill cannot stand in for its text.
    EXPECT_GT (brightPixels (withLogo, pillArea.reduced (6)), 40) << "the version";
    EXPECT_EQ (brightPixels (withLogo, { 24, 212, 572, 12 }), 0) << "nothing between maker line and pill";

    // Without the logo the texts keep their places and the logo band stays empty.
    content.logo = {};
    const auto withoutLogo = widgettest::snapshot (content);
    // Rows 138 to 359, which hold the texts, the pill and the button: had they moved up or down
    // without the logo, pixels would differ here.
    EXPECT_TRUE (sameRegion (withLogo, withoutLogo, { 0, 138, 620, 222 }));
    EXPECT_FALSE (sameRegion (withLogo, withoutLogo, { 28, 18, 564, 104 })) << "the logo was drawn in its band";
    EXPECT_EQ (brightPixels (withoutLogo, { 28, 18, 564, 104 }), 0);
}

TEST (AboutContentLayout, ReturnEnterAndEscapeCloseWhateverModifiersAreHeld)
{
    AboutContent content;
    int closes = 0;
    content.onClose = [&] { ++closes; };

    const auto shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier,
               alt = juce::ModifierKeys::altModifier;
    // Each key with whether it must close the window. The two with key code 0 can be recognised
    // only by their character, 13 or 10.
    const std::tuple<juce::KeyPress, bool> cases[] = {
        { juce::KeyPress (juce::KeyPress::returnKey), true },
        { juce::KeyPress (juce::KeyPress::escapeKey), true },
        { juce::KeyPress (juce::KeyPress::returnKey, shift | ctrl, 0), true },
        { juce::KeyPress (juce::KeyPress::escapeKey, alt, 0), true },
        { juce::KeyPress (0, {}, (juce::juce_wchar) 13), true },  // keypad Enter as a character
        { juce::KeyPress (0, ctrl, (juce::juce_wchar) 10), true },
        { juce::KeyPress ('a', {}, 'a'), false },
        { juce::KeyPress (juce::KeyPress::spaceKey), false },
        { juce::KeyPress (juce::KeyPress::tabKey), false },
        { juce::KeyPress (juce::KeyPress::backspaceKey), false },
    };
    for (const auto& [key, closesWindow] : cases)
    {
        // Counted per key with no message loop in between: onClose must run inside keyPressed,
        // once, and the return value must say whether the key was used.
        const int before = closes;
        EXPECT_EQ (content.keyPressed (key), closesWindow) << key.getTextDescription();
        EXPECT_EQ (closes - before, closesWindow ? 1 : 0) << key.getTextDescription();
    }
}

TEST (AboutWindowOnScreen, OpensLaterCentredBorderlessAndOnTop)
{
    Owner owner;
    AboutWindow::openOver (owner, owner.aboutWindow);
    EXPECT_EQ (owner.aboutWindow, nullptr) << "nothing opens at once";

    ASSERT_TRUE (pumpUntil ([&] { return owner.aboutWindow != nullptr; }));
    auto* about = owner.about();
    ASSERT_NE (about, nullptr);
    EXPECT_TRUE (about->isVisible());
    EXPECT_TRUE (about->isOnDesktop());
    EXPECT_TRUE (about->isAlwaysOnTop());
    EXPECT_FALSE (about->isUsingNativeTitleBar());
    EXPECT_EQ (about->getTitleBarHeight(), 0);
    EXPECT_FALSE (about->isResizable());
    EXPECT_EQ (about->getContentComponent()->getBounds().getWidth(), 620);
    EXPECT_NEAR (about->getScreenBounds().getCentreX(), owner.getScreenBounds().getCentreX(), 2);
    EXPECT_NEAR (about->getScreenBounds().getCentreY(), owner.getScreenBounds().getCentreY(), 2);

    widgettest::pumpMessages (100);
    writeTestOutputPng (about->createComponentSnapshot (about->getLocalBounds()), "about-window.png");
}

TEST (AboutWindowOnScreen, OkKeysAndCloseButtonHideItOnce)
{
    enum class Close { okButton, returnKey, escapeKey, closeButton, everythingAtOnce };
    for (const auto how : { Close::okButton, Close::returnKey, Close::escapeKey, Close::closeButton, Close::everythingAtOnce })
    {
        SCOPED_TRACE ((int) how);
        Owner owner;
        AboutWindow::createOver (owner, owner.aboutWindow);
        auto* about = owner.about();
        auto* content = dynamic_cast<AboutContent*> (about->getContentComponent());
        ASSERT_NE (content, nullptr);

        int hides = 0;
        struct HideCounter : juce::ComponentListener
        {
            int& count;
            explicit HideCounter (int& c) : count (c) {}
            void componentVisibilityChanged (juce::Component& c) override { count += c.isVisible() ? 0 : 1; }
        } counter (hides);
        about->addComponentListener (&counter);

        auto* peer = about->getPeer();
        ASSERT_NE (peer, nullptr);
        switch (how)
        {
            case Close::okButton: content->okButton.triggerClick(); break;
            case Close::returnKey: peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)); break;
            case Close::escapeKey: peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)); break;
            case Close::closeButton: about->closeButtonPressed(); break;
            // The click is only posted, so it is still queued while the key and the close button
            // go in and its request arrives last; three requests must add up to one hide.
            case Close::everythingAtOnce:
                content->okButton.triggerClick();
                peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                about->closeButtonPressed();
                break;
        }

        ASSERT_TRUE (pumpUntil ([&] { return ! about->isVisible(); }));
        widgettest::pumpMessages (50);
        EXPECT_EQ (hides, 1);
        EXPECT_EQ (owner.aboutWindow.get(), about) << "a closed window is only hidden";
        // The counter was declared after the owner and is destroyed before it at the end of the
        // round; left registered, the window would keep a pointer to it.
        about->removeComponentListener (&counter);
    }
}

// Opened from a menu, the window takes the keyboard focus itself, without a click into it:
// the X server sends key presses to it, its content has the focus inside the window, and
// Escape (delivered to the focused component) closes it at once.
TEST (AboutWindowOnScreen, TakesTheKeyboardFocusWhenItOpensSoEscapeWorksAtOnce)
{
    Owner owner;
    AboutWindow::openOver (owner, owner.aboutWindow);
    ASSERT_TRUE (pumpUntil ([&] { return owner.aboutWindow != nullptr; }));
    auto* about = owner.about();
    ASSERT_NE (about, nullptr);

    // On X11 the native handle is the window's id, which makes it comparable with the id the X
    // server reports as focused.
    const auto native = (unsigned long) (juce::pointer_sized_uint) about->getPeer()->getNativeHandle();
    EXPECT_TRUE (pumpUntil ([&] { return xServerFocusWindow() == native; }, 1000))
        << "the X server sends key presses elsewhere: " << xServerFocusWindow() << ", not " << native;
    // JUCE tracks its focused component separately from the server's focus, and either can settle
    // later, so both are polled. The argument true also accepts focus on a child of the content.
    EXPECT_TRUE (pumpUntil ([&] { return about->getContentComponent()->hasKeyboardFocus (true); }, 1000))
        << "the About window's content has the keyboard focus";

    about->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpUntil ([&] { return ! about->isVisible(); }, 1000)) << "Escape closed it";
}

TEST (AboutWindowOnScreen, FocusLossClosesOnlyAfterTheArmingDelay)
{
    Owner owner;
    // Another window of the process that takes the focus ("clicking elsewhere").
    juce::DocumentWindow other ("other", juce::Colours::black, 0);
    other.setBounds (50, 50, 300, 200);
    other.setVisible (true);
    widgettest::pumpMessages (50);

    // Focus moves away within the first 180 ms: the window stays. On a busy machine the
    // focus change may take longer than that; the step is then tried again with a new window.
    AboutWindow* about = nullptr;
    double opened = 0.0;
    auto elapsed = [&] { return juce::Time::getMillisecondCounterHiRes() - opened; };
    bool earlyLossSeen = false;
    for (int attempt = 0; attempt < 3 && ! earlyLossSeen; ++attempt)
    {
        opened = juce::Time::getMillisecondCounterHiRes();
        AboutWindow::createOver (owner, owner.aboutWindow);
        about = owner.about();
        ASSERT_NE (about, nullptr);
        // A window that never became active cannot lose the focus, so the attempt would prove
        // nothing.
        if (! pumpUntil ([&] { return about->isActiveWindow(); }, 100))
            continue;
        other.toFront (true);
        if (! pumpUntil ([&] { return ! about->isActiveWindow(); }, 100))
            continue;
        widgettest::pumpMessages (20);
        // Near the end of the delay the window may be armed at any moment: with a delay of 180, an
        // attempt that reaches 170 ms is thrown away.
        if (elapsed() >= AboutWindow::armingDelayMs - 10)
            continue;
        earlyLossSeen = true;
        EXPECT_FALSE (about->isArmedToCloseOnDeactivate());
        EXPECT_TRUE (about->isVisible());
    }
    // Skips rather than fails: no attempt saw a focus change early enough, which says nothing
    // about the window.
    if (! earlyLossSeen)
        GTEST_SKIP() << "the focus never moved within 170 ms of opening";

    // The window is inactive while the delay runs out, and must stay visible all the same: the
    // early loss is not made up for on arming.
    ASSERT_TRUE (pumpUntil ([&] { return about->isArmedToCloseOnDeactivate(); }, 1000));
    EXPECT_GE (elapsed(), 150.0);
    EXPECT_TRUE (about->isVisible());

    // Once armed, losing focus hides it.
    about->toFront (true);
    // The window has to be active again first, as this step tests the change from active to
    // inactive.
    ASSERT_TRUE (pumpUntil ([&] { return about->isActiveWindow(); }, 500));
    EXPECT_TRUE (about->isVisible());
    other.toFront (true);
    EXPECT_TRUE (pumpUntil ([&] { return ! about->isVisible(); }, 1000));
}

TEST (AboutWindowOnScreen, ReplacedByTheNextAndRemovedWithItsOwner)
{
    auto owner = std::make_unique<Owner>();
    // Includes the owner, so one less at the end means that the owner and its About window are
    // both gone: 1 before, 2 with About open, 0 at the end.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();

    AboutWindow::createOver (*owner, owner->aboutWindow);
    juce::Component::SafePointer<juce::DialogWindow> first (owner->aboutWindow.get());
    AboutWindow::createOver (*owner, owner->aboutWindow);
    EXPECT_EQ (first, nullptr) << "the earlier window is deleted";
    ASSERT_NE (owner->aboutWindow, nullptr);
    EXPECT_TRUE (owner->aboutWindow->isVisible());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1);

    juce::Component::SafePointer<juce::DialogWindow> second (owner->aboutWindow.get());
    owner.reset();
    EXPECT_EQ (second, nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore - 1);
}

TEST (AboutWindowOnScreen, NothingOpensWhenTheOwnerClosesFirst)
{
    auto owner = std::make_unique<Owner>();
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    AboutWindow::openOver (*owner, owner->aboutWindow);
    // The open request is still pending here and must not use the slot of the destroyed owner.
    owner.reset();
    widgettest::pumpMessages (300);
    // The owner's own window accounts for the one less; an About window opened after all would
    // bring the count back to windowsBefore.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore - 1);
}

// About is picked from a menu on the button's release, but a button may still be down: the
// window waits until it is up, and opens anyway after about 0.7 s when it stays down.
TEST (AboutWindowOnScreen, WaitsWhileAMouseButtonIsHeld)
{
    auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    {
        Owner owner;
        HeldMouseButton button;
        ASSERT_TRUE (button.isHeld()) << "the display cannot press buttons";
        widgettest::pumpMessages (50);
        ASSERT_TRUE (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown());

        AboutWindow::openOver (owner, owner.aboutWindow);
        widgettest::pumpMessages (300);
        EXPECT_EQ (owner.aboutWindow, nullptr) << "opened while the button was down";

        // Read before the release, so the 50 ms minimum below checks that the window does not open
        // the instant the button is up.
        const auto released = now();
        button.release();
        ASSERT_TRUE (pumpUntil ([&] { return owner.aboutWindow != nullptr; }, 1000));
        EXPECT_GE (now() - released, 50.0);
        EXPECT_LT (now() - released, 1000.0);
    }
    {
        Owner owner;
        HeldMouseButton button;
        widgettest::pumpMessages (50);
        const auto start = now();
        AboutWindow::openOver (owner, owner.aboutWindow);
        ASSERT_TRUE (pumpUntil ([&] { return owner.aboutWindow != nullptr; }, 3000));
        // Still held, so it was the time limit and not a release that let the window open.
        EXPECT_TRUE (button.isHeld());
        // The sum comes to 720 ms, counted from just before openOver was called.
        EXPECT_GE (now() - start, 45 * 16 + 60 - 60.0) << "gave up waiting too early";
        EXPECT_LT (now() - start, 2500.0);
    }
}
