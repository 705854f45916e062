/*
 * Checks how update replies are understood, with no network involved. isRemoteVersionNewer orders
 * two version strings, displayVersion prepares one for showing, and interpretUpdateReply reads a
 * JSON body and uses a version comparison to choose between newer, upToDate and failed. Text
 * without a usable number is merely "not newer" to the comparison, but a reply with a missing or
 * blank version is failed, so a broken reply never passes for being up to date.
 */
#include "editor/browser/UpdateReply.h"

#include <gtest/gtest.h>

using namespace ferrovane::update;

namespace
{
// With a last piece of 1, a remote version can fall below, match or exceed it in that piece alone:
// 1.2.0, 1.2.1, 1.2.2.
const juce::String local ("1.2.1");

struct VersionCase
{
    const char* remote;
    bool newer;
};

// The long second piece must not outweigh the first: 0 is below 1, so this version is older.
const juce::String thirtyNines ("0.999999999999999999999999999999");
// Leading zeros carry no weight: the last pieces of these two are 2 and 1, one above and one equal
// to the local 1.
const juce::String thirtyDigitTwo ("1.2.000000000000000000000000000002");
const juce::String thirtyDigitOne ("1.2.000000000000000000000000000001");
const juce::String hugePiece ("1.3" + juce::String::repeatedString ("9", 40));
} // namespace

TEST (VersionComparison, AgainstThePluginsVersion)
{
    const VersionCase cases[] = {
        { "v1.3.0", true },   { "1.3", true },          { "1.10", true },       { "2.0.0-beta", true },
        { "Version 1.2.2", true }, { " V1.2.2 ", true }, { "1.2.1.1", true },

        { "1.2.1", false },   { "v1.2.1", false },      { "1.2", false },       { "1.2.0_rc", false },
        { "1.2.1.0", false }, { "", false },            { "abc", false },       { "1.1.99", false },
        { "0.9", false },     { "1.2.1-rc9", false },   { "   ", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isRemoteVersionNewer (c.remote, local), c.newer) << "remote \"" << c.remote << "\"";
}

TEST (VersionComparison, PiecesOfAnyLengthCompareAsWholeNumbers)
{
    // Thirty digits overflow every machine integer; as numbers they still order correctly.
    EXPECT_FALSE (isRemoteVersionNewer (thirtyNines, local));
    EXPECT_TRUE (isRemoteVersionNewer (thirtyDigitTwo, local));
    EXPECT_FALSE (isRemoteVersionNewer (thirtyDigitOne, local));
    EXPECT_TRUE (isRemoteVersionNewer (hugePiece, local));
    // The same pair swapped, so that the long piece is also read on the local side.
    EXPECT_FALSE (isRemoteVersionNewer (local, hugePiece));
    // These last pieces are 2^64 + 1 and 2^64. Clamping to 64 bits or converting to double would
    // make them equal and lose the newer version.
    EXPECT_TRUE (isRemoteVersionNewer ("1.2.18446744073709551617", "1.2.18446744073709551616"));
}

TEST (VersionComparison, OnlyOneLeadingLetterIsDroppedForDisplay)
{
    // Outer blanks go first, then a single v or V: "vv1.3" keeps its second v, and a trailing
    // letter stays.
    const std::pair<const char*, const char*> cases[] = {
        { "v1.3.0", "1.3.0" }, { "V2.0", "2.0" }, { " 1.3.0 ", "1.3.0" }, { "vv1.3", "v1.3" }, { "1.3v", "1.3v" },
    };
    for (const auto& [remote, shown] : cases)
        EXPECT_EQ (displayVersion (remote), juce::String (shown)) << remote;
}

TEST (UpdateReplyReading, OutcomeForEachKindOfBody)
{
    using Outcome = UpdateReply::Outcome;
    // An equal and an older version both give upToDate. The array and the "latest_version: 9.9.9"
    // line hold the key's name and a high version, so a reader that searched the text instead of
    // requiring a JSON object would wrongly report newer.
    const std::pair<juce::String, Outcome> cases[] = {
        { R"({"latest_version":"1.3.0"})", Outcome::newer },
        { R"({"latest_version":"v1.2.1"})", Outcome::upToDate },
        { R"({"latest_version":"1.1.0","download_url":"https://x.example/"})", Outcome::upToDate },
        { R"({"latest_version":1.3})", Outcome::newer },             // a number is read as its text
        { R"({"latest_version":""})", Outcome::failed },
        { R"({"latest_version":"   "})", Outcome::failed },
        { R"({"download_url":"https://x.example/"})", Outcome::failed },
        { R"(["latest_version","9.9.9"])", Outcome::failed },
        { "42", Outcome::failed },
        { "", Outcome::failed },
        { "<!DOCTYPE html><html><body>Sign in to the network</body></html>", Outcome::failed },
        { "latest_version: 9.9.9", Outcome::failed },
        { R"({"latest_version":"1.3.0")", Outcome::failed },         // cut short
    };
    for (const auto& [body, outcome] : cases)
        EXPECT_EQ (interpretUpdateReply (body, local).outcome, outcome) << body;
}

TEST (UpdateReplyReading, NewerVersionCarriesItsLinksTrimmed)
{
    const auto reply = interpretUpdateReply (R"({"latest_version":" v1.3.0 ","download_url":" https://dl.example/f.zip ",)"
                                             R"("release_notes_url":"https://notes.example/1.3","other":[1,2]})",
                                             local);
    ASSERT_EQ (reply.outcome, UpdateReply::Outcome::newer);
    EXPECT_EQ (reply.version, "1.3.0");
    EXPECT_EQ (reply.downloadUrl, "https://dl.example/f.zip");
    EXPECT_EQ (reply.releaseNotesUrl, "https://notes.example/1.3");

    // Links are optional: without them the outcome is still newer and the fields stay empty.
    const auto bare = interpretUpdateReply (R"({"latest_version":"2.0"})", local);
    EXPECT_EQ (bare.outcome, UpdateReply::Outcome::newer);
    EXPECT_TRUE (bare.downloadUrl.isEmpty());
    EXPECT_TRUE (bare.releaseNotesUrl.isEmpty());
}

TEST (UpdateReplyReading, HugeOrDeeplyNestedBodiesAreRefusedWithoutHarm)
{
    // Deep nesting would exhaust the stack of a recursive reader.
    const auto deep = juce::String::repeatedString ("[", 200000);
    EXPECT_EQ (interpretUpdateReply (deep, local).outcome, UpdateReply::Outcome::failed);
    // Objects nest as deeply as arrays do, so a depth limit has to count braces as well. Neither
    // text is ever closed, so failed is the only right outcome; what matters is that the call
    // returns.
    const auto deepObject = "{\"a\":" + juce::String::repeatedString ("{\"a\":", 100000);
    EXPECT_EQ (interpretUpdateReply (deepObject, local).outcome, UpdateReply::Outcome::failed);

    // Brackets inside strings are text, not nesting.
    const auto bracketsInText = R"({"latest_version":"1.3.0","note":")" + juce::String::repeatedString ("[", 1000) + "\"}";
    EXPECT_EQ (interpretUpdateReply (bracketsInText, local).outcome, UpdateReply::Outcome::newer);

    // A large but flat document is read normally.
    const auto padded = R"({"latest_version":"1.3.0","pad":")" + juce::String::repeatedString ("x", 60000) + "\"}";
    EXPECT_EQ (interpretUpdateReply (padded, local).outcome, UpdateReply::Outcome::newer);
}
