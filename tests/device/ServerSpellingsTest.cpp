/*
 * Checks the map from a path to the percent-encoded spelling its server used. Learn notes a listed
 * path with its spelling; Spell takes the longest listed path that the asked one starts with,
 * whole names only, and encodes the rest itself, an accented letter as one Latin-1 byte.
 */
#include <gtest/gtest.h>

#include "device/ServerSpellings.h"

namespace {

TEST(ServerSpellings, APathIsAskedForAsItsServerListedItAndTheRestInTheProgramsOwnSpelling)
{
    ServerSpellings spellings;
    spellings.Learn(QString::fromUtf8("/sdcard/shows/Caf\xc3\xa9/"), "/sdcard/shows/Caf%C3%A9/");
    // The folder is spelled with small hex digits here, so the expected texts tell which of the
    // two entries answered.
    spellings.Learn(QString::fromUtf8("/sdcard/shows/Caf\xc3\xa9/\xc3\x9c" "ber.cue"),
                    "/sdcard/shows/Caf%c3%a9/%c3%9cber.cue");
    const struct {
        const char *path; // UTF-8
        const char *expected;
    } cases[] = {
        {"/sdcard/shows/Caf\xc3\xa9/", "/sdcard/shows/Caf%C3%A9/"},
        {"/sdcard/shows/Caf\xc3\xa9", "/sdcard/shows/Caf%C3%A9"},
        {"/sdcard/shows/Caf\xc3\xa9/new \xc3\xa9.cue", "/sdcard/shows/Caf%C3%A9/new%20%E9.cue"},
        {"/sdcard/shows/Caf\xc3\xa9/\xc3\x9c" "ber.cue", "/sdcard/shows/Caf%c3%a9/%c3%9cber.cue"},
        {"/sdcard/shows/Caf\xc3\xa9/\xc3\x9c" "ber.cue/", "/sdcard/shows/Caf%c3%a9/%c3%9cber.cue/"},
        // Only a whole listed name counts.
        {"/sdcard/shows/Caf\xc3\xa9s/", "/sdcard/shows/Caf%E9s/"},
        {"/sdcard/shows/\xc3\xa9", "/sdcard/shows/%E9"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spellings.Spell(QString::fromUtf8(c.path)), QString::fromLatin1(c.expected)) << c.path;
}

TEST(ServerSpellings, ASpellingLikeTheProgramsOwnOrNoRequestTargetIsNotKept)
{
    ServerSpellings spellings;
    const QString cafe = QString::fromUtf8("/sdcard/Caf\xc3\xa9");
    spellings.Learn(cafe, "/sdcard/Caf%C3%A9");
    // Listed again as a device lists it: the old spelling goes.
    spellings.Learn(cafe + u'/', "/sdcard/Caf%e9/");
    // %e9 and %E9 are the same byte, so nothing of the second listing is kept and the program's
    // capital digits come out.
    EXPECT_EQ(spellings.Spell(cafe + "/x"), "/sdcard/Caf%E9/x");

    const QString raw = QString::fromUtf8("/sdcard/a \xc3\xa9");
    // A raw space, a raw accented letter and control characters cannot stand in a request target.
    spellings.Learn(raw, raw);
    spellings.Learn(raw + "\t", "/sdcard/a%20%C3%A9\t");
    spellings.Learn(raw + "\x7f", "/sdcard/a%20%C3%A9\x7f");
    EXPECT_EQ(spellings.Spell(raw), "/sdcard/a%20%E9");
    EXPECT_EQ(spellings.Spell(raw + "\t"), "/sdcard/a%20%E9%09");
    EXPECT_EQ(spellings.Spell(raw + "\x7f"), "/sdcard/a%20%E9%7F");
}

} // namespace
