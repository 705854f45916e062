#include "EditorTestSupport.h"

#include "editor/face/EditorGeometry.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

// Keys pressed over the window, after whatever a user does with the mouse there, change no
// parameter: no switch or knob takes keyboard focus from a click, so Return and Space
// cannot toggle POWER or any other switch behind the user's back. The window is a real one
// on the virtual display; the keys are real X key events sent to it, the clicks and drags go
// through the window's peer as the X event handler delivers them.

namespace
{
namespace design = ferrovane::design;

class RealInput
{
public:
    explicit RealInput (juce::Component& window) : component (window)
    {
        display = XOpenDisplay (nullptr);
    }

    ~RealInput()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool ready() const { return display != nullptr && component.getPeer() != nullptr; }

    // Press and release of a key, sent through the X server to the window.
    void key (KeySym symbol)
    {
        auto* peer = component.getPeer();
        const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();

        XKeyEvent event {};
        event.display = display;
        event.window = window;
        event.root = DefaultRootWindow (display);
        event.subwindow = None;
        event.time = CurrentTime;
        event.x = event.y = event.x_root = event.y_root = 1;
        event.same_screen = True;
        event.keycode = XKeysymToKeycode (display, symbol);

        for (const int type : { KeyPress, KeyRelease })
        {
            event.type = type;
            XSendEvent (display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, (XEvent*) &event);
            XFlush (display);
            widgettest::pumpMessages (40);
        }
    }

    // Left button down at a point of the window, moved to a second point, released there.
    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        auto* peer = component.getPeer();
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        auto send = [&] (juce::Point<int> at, juce::ModifierKeys mods)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                    juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
            widgettest::pumpMessages (20);
        };

        send (from, {});
        juce::ModifierKeys::currentModifiers = left;
        send (from, left);
        for (int step = 1; step <= 4; ++step)
            send (from + (to - from) * step / 4, left);
        juce::ModifierKeys::currentModifiers = {};
        send (to, {});
    }

    void click (juce::Point<int> at) { drag (at, at); }

private:
    juce::Component& component;
    Display* display = nullptr;
};

// Every parameter's raw value, by ID.
std::map<juce::String, float> allValues (FerrovaneAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            values[withId->paramID] = parameter->getValue();
    return values;
}
} // namespace

TEST_F (EditorTest, ReturnAndSpaceChangeNothingWhateverTheMouseDidBefore)
{
    auto& e = openEditor();
    e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    e.setVisible (true);
    widgettest::pumpMessages (200);

    RealInput input (e);
    ASSERT_TRUE (input.ready());

    auto centreOf = [&] (juce::Rectangle<float> designRect) { return inside (e).mapDesignRect (designRect).getCentre(); };

    struct Action
    {
        const char* what;
        std::function<void()> run;
        const char* flips = nullptr; // the parameter the mouse action itself toggles
    };
    const auto knob = centreOf (design::feedbackKnob);
    std::vector<Action> actions {
        { "a click on an empty part of the face", [&] { input.click (centreOf ({ 1000.0f, 1090.0f, 40.0f, 30.0f })); } },
        { "a knob drag", [&] { input.drag (knob, knob - juce::Point<int> (0, 40)); } },
        { "a click on the link knob", [&] { input.click (centreOf (design::filterLinkKnob)); } },
    };
    struct Switch
    {
        const char* name;
        juce::Rectangle<float> rect;
        const char* flips;
    };
    const Switch switches[] {
        { "POWER", design::powerSwitch, "power" },     { "POWER again", design::powerSwitch, "power" },
        { "PING-PONG", design::pingPongSwitch, "pingpong" }, { "LO-FI", design::lofiSwitch, "lofiOn" },
        { "X-WIDE", design::xWideSwitch, "xWide" },    { "DUCK", design::duckSwitch, "duck" },
        { "ms", design::msModeButton, "timeMode" },    { "HOST", design::hostModeButton, "timeMode" },
        { "TAP", design::tapButton, nullptr },
    };
    for (const auto& s : switches)
        actions.push_back ({ s.name, [&input, at = centreOf (s.rect)] { input.click (at); }, s.flips });

    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.what);
        const bool wasOn = action.flips != nullptr && isOn (action.flips);
        action.run();
        // Let the UI loop carry out what the click itself set off, such as LoFi+ following
        // LoFi, before the keys are judged: eight ticks, two passes of its slowest divider.
        pumpTicks (8);
        if (action.flips != nullptr)
        {
            EXPECT_NE (isOn (action.flips), wasOn) << "the click itself reached the switch";
        }

        // Each key on its own: two toggles in a row would hide each other.
        for (const auto symbol : { (KeySym) XK_Return, (KeySym) XK_space, (KeySym) XK_KP_Enter })
        {
            const auto before = allValues (*processor);
            input.key (symbol);
            widgettest::pumpMessages (120);
            EXPECT_EQ (allValues (*processor), before) << "key " << XKeysymToString (symbol) << " changed a parameter";
        }

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (focused == nullptr || focused == &e || ! e.isParentOf (focused))
            << "focus is held by " << (focused != nullptr ? focused->getName() + " " + typeid (*focused).name() : juce::String());
    }
}
