/*
 * Checks the MerrowTraffic functions against fixed inputs, following the route a datagram takes to
 * the screen. Decode turns raw bytes into an event, MakeLine writes one as text with bars between
 * the fields, and IsLineVisible reads such a text back to decide whether the filters let it show.
 * The source is the last field of a line and may carry a name before the address in brackets, so
 * SourceName, GetIPAdddressFromSource and the source filter have to agree on that form. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include "device/MerrowTraffic.h"

using namespace MerrowTraffic;

namespace {
// One row of the decoding table. An event of nullopt means the datagram has to be refused, which
// is different from an event whose numbers are all 0.
struct MerrowDecodeCase {
    QByteArray datagram;
    std::optional<MerrowEvent> event;
};
} // namespace

TEST(MerrowTrafficTest, DatagramsDecodeToTheirEvents)
{
    // After the first byte come two letters for the kind, in either case, then pairs of hex
    // digits: 0A, 03, 10 give station 10, button 3, hub 16, and what follows is ignored. IS takes
    // one more pair first, so 8F becomes the 143 of "143~Indicator". Missing pairs read 0. A pair
    // is read up to its first bad digit: in "G11G00", G1 gives 0 and 1G gives 1. The row with a
    // NUL byte passes its length, as a plain literal would end there.
    const MerrowDecodeCase cases[] = {
        {"xBD0A0310FF", MerrowEvent{"P~Press", 10, 3, 16}},
        {"#IS8F0A0310", MerrowEvent{"143~Indicator", 10, 3, 16}},
        {"xbm0a0310", MerrowEvent{"H~Hold", 10, 3, 16}},
        {"xBU05", MerrowEvent{"R~Release", 5, 0, 0}},
        {"xIS", MerrowEvent{"0~Indicator", 0, 0, 0}},
        {"xBDG11G00", MerrowEvent{"P~Press", 0, 1, 0}},
        {"zBD0A0310FFtrailing bytes", MerrowEvent{"P~Press", 10, 3, 16}},
        {"xBX0A0310FF", std::nullopt},
        {"xB", std::nullopt},
        {"", std::nullopt},
        {QByteArray("\0IS\xff\xfe", 5), MerrowEvent{"0~Indicator", 0, 0, 0}},
    };
    for (const MerrowDecodeCase &c : cases) {
        const std::optional<MerrowEvent> event = Decode(c.datagram);
        // Both sides must agree before either is dereferenced; a mismatch ends the test here.
        ASSERT_EQ(event.has_value(), c.event.has_value()) << c.datagram.toStdString();
        if (!event)
            continue;
        EXPECT_EQ(event->event, c.event->event) << c.datagram.toStdString();
        EXPECT_EQ(event->station, c.event->station) << c.datagram.toStdString();
        EXPECT_EQ(event->button, c.event->button) << c.datagram.toStdString();
        EXPECT_EQ(event->hub, c.event->hub) << c.datagram.toStdString();
    }
}

TEST(MerrowTrafficTest, TheFirstByteDoesNotMatter)
{
    const std::optional<MerrowEvent> a = Decode("ABD0A0310FF");
    // The literal is in two parts because \x takes in every hex digit after it, and B, D, 0 and A
    // would all be swallowed.
    const std::optional<MerrowEvent> b = Decode("\x7f" "BD0A0310FF");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->event, b->event);
    EXPECT_EQ(a->station, b->station);
}

TEST(MerrowTrafficTest, SourcesAreNamedAndTheirAddressesTakenBack)
{
    EXPECT_EQ(SourceName("10.0.0.7", QStringLiteral("Lobby")), "Lobby [10.0.0.7]");
    EXPECT_EQ(SourceName("10.0.0.9", std::nullopt), "10.0.0.9");
    EXPECT_EQ(GetIPAdddressFromSource("Lobby [10.0.0.7]"), "10.0.0.7");
    EXPECT_EQ(GetIPAdddressFromSource("10.0.0.7"), "10.0.0.7");
    EXPECT_EQ(GetIPAdddressFromSource(""), "");
    EXPECT_EQ(GetIPAdddressFromSource("Odd [Name] [10.0.0.8]"), "Name");
}

TEST(MerrowTrafficTest, IndicatorValuesGiveTheirDotColours)
{
    // Bits 6 and 7 choose the brightness (66, 99, CC, FF) and bits 3 to 5 the colour: 72 is 64 +
    // 8, the second brightness of red, hence 0x990000. The lowest three bits change nothing, as
    // 137 (128 + 8 + 1) shows. A negative value is black and is not masked: the low byte of -8
    // would otherwise read as 248, which is white.
    const struct {
        int value;
        uint32_t colour; // 0xRRGGBB
    } cases[] = {{8, 0x660000},   {72, 0x990000},  {137, 0xCC0000},      {200, 0xFF0000},
                 {255, 0xFFFFFF}, {0, 0x000000},   {7, 0x000000},        {16, 0x006600},
                 {24 + 128, 0x0000CC}, {-8, 0x000000}, {56 + 192, 0xFFFFFF}};
    for (const auto &c : cases)
        EXPECT_EQ(GetColorFromValue(c.value), c.colour) << c.value;
}

TEST(MerrowTrafficTest, LinesHoldSixFieldsAndMarksFiveEmptyOnes)
{
    EXPECT_EQ(MakeLine(QTime(9, 5, 7), "P~Press", 10, 3, 16, "Lobby [10.0.0.7]"),
              "09:05:07: |P~Press|10|3|16|Lobby [10.0.0.7]");
    // An empty event makes a mark: the time stays and the other arguments are dropped, even when
    // given.
    EXPECT_EQ(MakeLine(QTime(23, 0, 0), "", 10, 3, 16, "ignored"), "23:00:00: |||||");
}

TEST(MerrowTrafficTest, FiltersHideWhatTheyExclude)
{
    const QString press = "10:00:00: |P~Press|10|3|16|Lobby [10.0.0.7]";
    const QString indicator0 = "10:00:00: |0~Indicator|10|3|16|10.0.0.9";
    const QString mark = "10:00:00: |||||";
    const QString odd = "10:00:00: |Q~Queer|1|1|1|x";
    // Starts from the default filters, which show everything, and changes only what the row is
    // about.
    auto with = [](auto change) {
        Filters f;
        change(f);
        return f;
    };
    // The kind filters go by what stands before the tilde; for an indicator that is a number, so
    // "0~Indicator" must still count as one. Marks and unknown kinds pass whatever is off. Number
    // filters compare values, not text: "16.0" matches hub 16, while "16.5" is not cut down to 16.
    const struct {
        const char *what;
        QString line;
        Filters filters;
        bool visible;
    } cases[] = {
        {"all shown", press, Filters(), true},
        {"press off", press, with([](Filters &f) { f.press = false; }), false},
        {"hold off", press, with([](Filters &f) { f.hold = false; }), true},
        {"indicator 0 is a number", indicator0, with([](Filters &f) { f.indicator = false; }), false},
        {"mark with everything off", mark, with([](Filters &f) {
             f.press = f.hold = f.release = f.indicator = false;
             f.source = true;
         }), true},
        {"unknown kind passes", odd, with([](Filters &f) { f.press = f.hold = f.release = f.indicator = false; }), true},
        {"source matches address", press, with([](Filters &f) {
             f.source = true;
             f.sourceText = "10.0.0.7";
         }), true},
        {"source empty hides", press, with([](Filters &f) { f.source = true; }), false},
        {"hub 16", press, with([](Filters &f) {
             f.hubID = true;
             f.hubIDText = "16";
         }), true},
        {"hub 16.0", press, with([](Filters &f) {
             f.hubID = true;
             f.hubIDText = "16.0";
         }), true},
        {"hub 16.5", press, with([](Filters &f) {
             f.hubID = true;
             f.hubIDText = "16.5";
         }), false},
        {"hub letters read 0", press, with([](Filters &f) {
             f.hubID = true;
             f.hubIDText = "abc";
         }), false},
        {"station 10", press, with([](Filters &f) {
             f.station = true;
             f.stationText = "10";
         }), true},
        {"button 4", press, with([](Filters &f) {
             f.button = true;
             f.buttonText = "4";
         }), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsLineVisible(c.line, c.filters), c.visible) << c.what;
    // Letters read as 0, so the filter that hid hub 16 above must show a line whose hub is 0.
    Filters letters;
    letters.hubID = true;
    letters.hubIDText = "abc";
    EXPECT_TRUE(IsLineVisible("10:00:00: |P~Press|1|1|0|x", letters));
}

TEST(MerrowTrafficTest, CaptionsCountShownAndCapturedEvents)
{
    // The first argument is the number captured, the second the number shown. In the "of" form the
    // plural follows the number captured.
    EXPECT_EQ(EventCaption(0, 0), "No Events Captured");
    EXPECT_EQ(EventCaption(1, 1), "Showing All 1 Events");
    EXPECT_EQ(EventCaption(3, 1), "Showing 1 of 3 Events");
    EXPECT_EQ(EventCaption(1, 0), "Showing 0 of 1 Event");
}
