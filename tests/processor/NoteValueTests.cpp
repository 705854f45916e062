/*
 * Pins the conversion between host beats and the normalised TIME position in both directions,
 * along with the spelling and order of the parameter IDs.
 */
#include "engine/NoteValues.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (NoteValues, NearestNoteValueFromBeats)
{
    // A tie goes to the later entry, zero or negative beats give 0, and too long a length gives 1.
    // 0.14 and 0.15 fall on either side of 0.1458, the midpoint of 1/8 and 1/6 beat.
    struct Case { double beats; float expected; };
    const Case cases[] = {
        { 4.0, 1.0f },            // 1/1 and 1bar tie: the later entry wins
        { 2.5, 14.0f / 16.0f },   // halfway between 1/2 and 1/2D
        { 0.14, 1.0f / 16.0f },
        { 0.15, 3.0f / 16.0f },   // 1/6 is nearer than 1/8
        { 0.0, 0.0f },
        { -1.0, 0.0f },
        { 10.0, 1.0f },
        { 1.0, 10.0f / 16.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ferrovane::timeNormFromHostBeats (c.beats), c.expected) << c.beats << " beats";
}

TEST (NoteValues, EveryStepRoundTrips)
{
    for (int i = 0; i < ferrovane::numNoteValues; ++i)
    {
        const float time = (float) i / 16.0f;
        const float expected = i == 15 ? 1.0f : time; // 1/1 and 1bar share 4 beats
        EXPECT_FLOAT_EQ (ferrovane::timeNormFromHostBeats (ferrovane::hostBeatsFromTimeNorm (time)), expected) << i;
    }
}

TEST (ParameterOrder, AllIdsAreStableAndMatchTheLayout)
{
    const auto& ids = FerrovaneAudioProcessor::getAllParamIDs();
    // Comparing addresses shows that repeated calls return the same list object.
    EXPECT_EQ (&ids, &FerrovaneAudioProcessor::getAllParamIDs());
    ASSERT_EQ (ids.size(), 17);
    EXPECT_EQ (ids.joinIntoString (","),
               "power,outGain,time,feedback,mix,stereo,lpf,hpf,lrOffset,link,pingpong,lofiOn,lofiPlus,lofiAmt,xWide,duck,timeMode");
}
