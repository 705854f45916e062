#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "editor/face/MsInlineEditor.h"
#include "state/ParameterIds.h"

#include <cmath>

// The display's millisecond field in a window on a real (virtual) display, where keyboard
// focus exists: it takes the focus when it opens, and losing it cancels the entry.

TEST_F (EditorTest, MillisecondFieldTakesTheFocusAndLosingItCancels)
{
    auto& e = openEditor();
    e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    e.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return e.isShowing(); }));

    inside (e).timeModes().setFromUI (1);
    setPlain (ParamIds::time, 299.0f / 1999.0f);
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (inside (e).timeKnob().getValue() - 299.0 / 1999.0) < 1.0e-6; }));

    widgettest::MouseDriver (e).doubleClick (inside (e).mapDesignRect ({ 758.0f, 426.0f, 487.0f, 99.0f }).getCentre().toFloat());
    ASSERT_NE (inside (e).displayField(), nullptr);
    auto* field = inside (e).displayField().get();
    EXPECT_TRUE (pumpUntil ([&] { return field->hasKeyboardFocus (false); }));
    EXPECT_EQ (field->getText(), "300");

    field->insertTextAtCaret ("1234");
    field->giveAwayKeyboardFocus();
    EXPECT_TRUE (pumpUntil ([&] { return inside (e).displayField() == nullptr; }));
    EXPECT_NEAR (raw (ParamIds::time) * 1999.0 + 1.0, 300.0, 1.0e-3);

    e.removeFromDesktop();
}
