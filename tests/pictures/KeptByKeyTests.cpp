// The small cache the knob pictures and the game's scaled sprites are kept in: a value is made
// once per key, and when the cache is full the value used longest ago makes room.

#include "editor/pictures/KeptByKey.h"

#include <gtest/gtest.h>

#include <string>

TEST (KeptByKey, MakesEachValueOnceAndDropsTheOneUsedLongestAgo)
{
    KeptByKey<int, std::string> kept (3);
    int made = 0;
    auto get = [&] (int key) { return kept.get (key, [&] { ++made; return std::to_string (key); }); };

    EXPECT_EQ (get (1), "1");
    EXPECT_EQ (get (2), "2");
    EXPECT_EQ (get (3), "3");
    EXPECT_EQ (get (1), "1"); // 2 is now the one used longest ago
    EXPECT_EQ (made, 3);

    EXPECT_EQ (get (4), "4");
    EXPECT_EQ (kept.size(), 3u);
    EXPECT_EQ (made, 4);

    get (1);
    get (3);
    get (4);
    EXPECT_EQ (made, 4) << "1, 3 and 4 are still kept";
    get (2);
    EXPECT_EQ (made, 5) << "2 went to make room for 4";

    kept.clear();
    get (1);
    EXPECT_EQ (made, 6);
}
