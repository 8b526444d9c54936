/*
 * Feeds hand-built device replies to the stage, playback and zones views and checks the pictures
 * they paint. A test passes an outcome to the view's Take method, which updates the data and the
 * view's height, then renders and compares single pixels exactly or counts pixels near a text
 * colour. Coordinates follow from the width set beforehand, so a change of width or reply means
 * working them out again. The active playback, selection and mask come from the device's set-up
 * context instead of the reply. Failures take the same path, and a later good reply must bring the
 * unmarked picture back.
 */
#include <functional>
#include <memory>

#include "IdentitySetup.h"
#include "LiveTesting.h"
#include "Pixels.h"
#include "controls/BrevantUIDrawing.h"
#include "live/QVPlaybackView.h"
#include "live/QVZonesView.h"
#include "live/StageView.h"
#include "device/TransportCodes.h"
#include "panels/StaleMark.h"

namespace {

using LiveReplies::FadeEngine;
using LiveReplies::Playback;
using LiveReplies::Port;
using LiveReplies::Universe;
using LiveReplies::Zone;
using LiveReplies::Zones;

using Pixels::Rgb;

// Pixels in rect within a small distance of colour: text is drawn smoothed.
int CountNear(const QImage &image, const QRect &area, QRgb colour, int tolerance = 24)
{
    // Clipping lets a caller pass a generous area: one that runs past the image edge is cut, and
    // one wholly outside gives 0. A check that expects 0 therefore only means something when its
    // area lies inside the image. With the default tolerance and 0x40DBFF, a red part from 0x28 to
    // 0x58 still counts; a tolerance of 0 counts exact matches alone.
    const QRect rect = area & image.rect();
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance
                && std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                ++count;
        }
    }
    return count;
}

// Gives the stage view a device and a window with universes of 3 and 2 channels, so a full reply
// holds 10 bytes: five levels, then five sources.
class StagePaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With each mask bit set, no position counts as masked out, so the box fills in the other
        // tests are the plain ones.
        SetUpContext(device).maskBuf.fill('\xff');
        view.device = &device;
        view.configuration = &window;
        // The width decides how many boxes fit in a row: three boxes of 30 at a step of 32,
        // starting at 2, end at 96. The height given here is only a start, since taking levels
        // sets it from the layout.
        view.resize(100, 300);
    }
    // The view keeps plain pointers to the device and the window. Members are destroyed in reverse
    // order, so the view has to stay declared after both.
    Brevant device;
    FakeEditorWindow window{"dmx = { universeCount = 2; universes = ( { channels = 3; name = \"Front\"; }, "
                            "{ channels = 2; name = \"Back\"; } ); };"};
    StageView view;
};

TEST_F(StagePaintTest, TheWidth100ExampleLaysOutHeadersAndBoxes)
{
    // The length is passed because the data begins with a zero byte, at which a plain string would
    // end. The split literal shows the two halves: levels 0, 128, 255, 10, 0 and sources 1, 2,
    // 255, 33, 4.
    view.TakeLevels(RequestOutcome::Answer(QByteArray("\x00\x80\xff\x0a\x00" "\x01\x02\xff\x21\x04", 10)), 255);
    // Four rows (header, boxes, header, boxes) at a step of 32 after a margin of 2: 2 + 4 * 32 =
    // 130. The second header is thus at 2 + 64 = 66 and its boxes at 98.
    ASSERT_EQ(view.height(), 130);
    const QImage image = view.Render();
    EXPECT_EQ(Rgb(image, 2, 2), 0x666666u) << "first header frame";
    EXPECT_EQ(Rgb(image, 95, 31), 0x666666u) << "header is 94 wide";
    EXPECT_EQ(Rgb(image, 96, 20), 0x000000u);
    EXPECT_EQ(Rgb(image, 93, 29), 0x262626u);
    for (int x : {2, 34, 66})
        EXPECT_EQ(Rgb(image, x + 1, 35), 0x262626u) << "box at " << x;
    EXPECT_EQ(Rgb(image, 33, 40), 0x000000u) << "boxes stand 2 apart";
    EXPECT_EQ(Rgb(image, 2, 66), 0x666666u) << "second header";
    EXPECT_EQ(Rgb(image, 3, 99), 0x262626u);
    EXPECT_EQ(Rgb(image, 35, 99), 0x262626u);
    EXPECT_EQ(Rgb(image, 67, 99), 0x000000u) << "the second universe has two channels";

    // Output levels in the colour of each channel's source; a level of 0 shows "-".
    auto value = [](int x, int y) { return QRect(x, y + 14, 30, 15); };
    EXPECT_GT(CountNear(image, value(2, 34), 0x40DBFF), 0) << "level 0 from playback 1";
    EXPECT_GT(CountNear(image, value(34, 34), 0x56FF40), 0) << "playback 2";
    EXPECT_GT(CountNear(image, value(66, 34), 0xFFFFFF, 8), 0) << "source 255 is white";
    EXPECT_GT(CountNear(image, value(2, 98), 0xFF0000), 0) << "source 33 is red";
    // The same text area must hold none of source 1's colour, which shows that the fourth box took
    // the fourth source byte and not the first one.
    EXPECT_EQ(CountNear(image, value(2, 98), 0x40DBFF), 0);
}

TEST_F(StagePaintTest, SelectionAndMaskFills)
{
    SetUpContext(device).playback = 0;
    SetUpContext(device).selectChannels = 1;
    // Bits count from the top of the byte, so 0x80 is position 0, 0x40 is position 1 and 0x20 is
    // position 2.
    SetUpContext(device).selectBuf[0] = char(0x80 | 0x20); // positions 0 and 2
    SetUpContext(device).maskBuf[0] = char(0xFF & ~0x40 & ~0x20); // positions 1 and 2 outside the mask
    view.TakeLevels(RequestOutcome::Answer(QByteArray(10, '\x01')), 1);
    const QImage image = view.Render();
    // The colours are cut to their low 24 bits because the expected values carry no alpha.
    EXPECT_EQ(Rgb(image, 2, 34), view.mPlaybackColor.rgb() & 0xFFFFFF) << "selected: frame";
    EXPECT_EQ(Rgb(image, 3, 35), view.mPlaybackColorDim.rgb() & 0xFFFFFF) << "selected: fill";
    EXPECT_EQ(Rgb(image, 35, 35), 0x131313u) << "outside the mask";
    // Position 2 is both selected and masked out: the selection wins the frame and the mask wins
    // the fill, so neither state hides the other.
    EXPECT_EQ(Rgb(image, 66, 34), view.mPlaybackColor.rgb() & 0xFFFFFF) << "selected outside the mask: frame";
    EXPECT_EQ(Rgb(image, 67, 35), 0x131313u);

    // The select bits stay set here; clearing the flag alone must bring the plain fill back.
    SetUpContext(device).selectChannels = 0;
    const QImage unselected = view.Render();
    EXPECT_EQ(Rgb(unselected, 3, 35), 0x262626u) << "no selection shown while the flag is 0";
}

TEST_F(StagePaintTest, MessagesForFailuresAndShowsWithoutChannels)
{
    // No levels yet: the view says so and why, in the stale mark's red.
    view.TakeLevels(RequestOutcome::TransportFailure(110), 255);
    EXPECT_GT(CountNear(view.Render(), QRect(0, 34, 100, 18), 0xFF4040, 40), 10) << "why there is no data";
    // The words say why there are no levels: no answer, or the device's own error.
    EXPECT_EQ(view.MissingLevelsText(), "No reply from the device");
    view.TakeLevels(RequestOutcome::Refusal(500, "<html>error</html>"), 255);
    EXPECT_EQ(view.MissingLevelsText(), "An internal error occurred on the device.");
    // One universe with 0 channels is a valid show, so the view must report it differently from
    // missing levels: the patched channel count is 0, not the -1 of a list still to be built.
    window.ChangeConfig("dmx = { universeCount = 1; universes = ( { channels = 0; } ); };");
    view.TakeLevels(RequestOutcome::Answer(QByteArray(4, '\0')), 255);
    EXPECT_EQ(view.mPatchedChannels, 0);
    // The area is wider than the view; CountNear cuts it at the image's right edge.
    EXPECT_GT(CountNear(view.Render(), QRect(20, 28, 200, 14), 0xFF0000), 10) << "no channels";
}

TEST_F(StagePaintTest, EveryRepaintAreaIsDrawn)
{
    view.TakeLevels(RequestOutcome::Answer(QByteArray(10, '\x01')), 1);
    // Two areas: the first box of each universe. Both are drawn, nothing else.
    const QImage image = view.Render({QRect(2, 34, 30, 30), QRect(2, 98, 30, 30)});
    EXPECT_EQ(Rgb(image, 3, 35), 0x262626u);
    EXPECT_EQ(Rgb(image, 3, 99), 0x262626u);
    // The second box of the first universe lies in neither area. A full render fills this pixel
    // with 0x262626, so black shows that it was left out.
    EXPECT_EQ(Rgb(image, 35, 35), 0x000000u);
}

// Gives the playback view a device and a width of 600, on which the panel positions in these tests
// rest. The view points to the device and is declared after it, so it goes first.
class PlaybackPaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        view.device = &device;
        view.resize(600, 300);
    }
    Brevant device;
    QVPlaybackView view;
};

TEST_F(PlaybackPaintTest, InputDisabledStandsBelowTheInputs)
{
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({Playback(), Playback()})));
    // The strip of 16 under the input section holds either the warning or the connector, and the
    // playback bands start below it. That is why other tests use GetInputHeight() + 16 as their
    // top.
    const int ih = view.GetInputHeight();
    // The flag is set directly, which keeps the test to the painting; in use it comes from the
    // device status through SystemStatusChanged.
    view.mDMXInputEnabled = false;
    QImage image = view.Render();
    EXPECT_GT(CountNear(image, QRect(200, ih, 200, 16), 0xFF0000), 20);
    view.mDMXInputEnabled = true;
    image = view.Render();
    EXPECT_EQ(CountNear(image, QRect(200, ih, 200, 16), 0xFF0000), 0);
    EXPECT_EQ(Rgb(image, 300, ih + 8), 0x222222u) << "the connector";
    EXPECT_EQ(Rgb(image, 294, ih + 8), 0x000000u);
}

TEST_F(PlaybackPaintTest, TheActivePlaybackWearsItsBadge)
{
    Playback p;
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({p, p})));
    const int top = view.GetInputHeight() + 16;
    const QRect header(8, top + 2, 300, 18);
    // Only two playbacks exist, so index 5 makes neither active. This count is the baseline, as
    // the header may hold pixels of that colour without a badge.
    SetUpContext(device).playback = 5;
    const int without = CountNear(view.Render(), header, 0x40DBFF, 0);
    SetUpContext(device).playback = 0;
    const int with = CountNear(view.Render(), header, 0x40DBFF, 0);
    EXPECT_GT(with, without + 80) << "a pill in playback 1's colour";
    // Taken while playback 0 is active, so it is the baseline for the second band. The context
    // counts playbacks from 0 but GetPlaybackHeight from 1: the height of band 1 is the step down
    // to band 2.
    const int second = CountNear(view.Render(), header.translated(0, view.GetPlaybackHeight(1)), 0x56FF40, 0);
    SetUpContext(device).playback = 1;
    EXPECT_GT(CountNear(view.Render(), header.translated(0, view.GetPlaybackHeight(1)), 0x56FF40, 0), second + 80);
}

TEST_F(PlaybackPaintTest, FadeBarsShowThePartDone)
{
    Playback p;
    // Cue 0 is a real cue. It is needed here because a fade without a current cue adds no line to
    // the band.
    p.curCueID = 0;
    p.fadeElapsed = 20;
    p.fadeTotal = 40;
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({p})));
    const int top = view.GetInputHeight() + 16;
    const QImage image = view.Render();
    // Column 1 starts at 8; the bar at 116 in it, on the second line (baseline 30), 192 - 120 wide.
    EXPECT_EQ(Rgb(image, 8 + 116, top + 24 + 21 + 5), 0xEEEEEEu) << "outline";
    EXPECT_EQ(Rgb(image, 8 + 119, top + 24 + 21 + 5), 0x56FF40u) << "done part";
    // The bar is 192 - 120 = 72 wide. Inside a border of 2 on each side 68 remain, and 20 of 40
    // fills 34 of them from 118 on, so a point 4 further on lies in the unfilled half.
    EXPECT_EQ(Rgb(image, 8 + 118 + 34 + 4, top + 24 + 21 + 5), 0x333333u) << "the half to go";
}

TEST_F(PlaybackPaintTest, FourUniversePanelsStandAt8_155_302_449)
{
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({}, QList<Universe>(4, Universe{512, 1}))));
    const QImage image = view.Render();
    // Panels are 143 wide with gaps of 4: 4 * 143 + 3 * 4 = 584, the width of 600 less a margin of
    // 8 on each side. The step is 147 and the last panel ends at 449 + 142 = 591.
    for (int x : {8, 155, 302, 449}) {
        EXPECT_EQ(Rgb(image, x, 25), 0x333333u) << x;
        EXPECT_EQ(Rgb(image, x - 1, 25), 0x222222u) << x;
        EXPECT_EQ(Rgb(image, x + 142, 25), 0x333333u) << x;
    }
    EXPECT_EQ(Rgb(image, 592, 25), 0x222222u);
    EXPECT_GT(CountNear(image, QRect(8, 24 + 21, 30, 10), 0x00FF44, 0), 20) << "receiving dot";
}

TEST_F(PlaybackPaintTest, TwentyUniversesShowDotsOnly)
{
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({}, QList<Universe>(20, Universe{512, 1}))));
    // At the same margins and gaps, twenty panels get (584 - 19 * 4) / 20, about 25 each, which
    // leaves room for the bare number only.
    EXPECT_EQ(view.GetUniverseString(7, 25), "7");
    const QImage image = view.Render();
    EXPECT_EQ(Rgb(image, 8 + 12, 24 + 25), 0x00FF44u) << "a centred dot for the receive line";
    EXPECT_EQ(Rgb(image, 8 + 2, 24 + 25), 0x333333u);
}

TEST_F(PlaybackPaintTest, APictureTheDeviceStoppedConfirmingIsMarked)
{
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({})));
    const QImage live = view.Render();
    // This point is in the margin left of the panels, where no text or panel can change it, so a
    // darker value later can only come from the dimming.
    EXPECT_EQ(Rgb(live, 6, 40), 0x222222u);
    view.TakeFadeEngine(RequestOutcome::TransportFailure(110));
    const QImage stale = view.Render();
    EXPECT_LT(qGray(stale.pixel(6, 40)), qGray(live.pixel(6, 40))) << "dimmed";
    EXPECT_GT(CountNear(stale, QRect(300, 4, 300, 18), 0xFF4040, 40), 10) << "when the last good reply came";
    EXPECT_TRUE(StaleMark::Text(view.Poller()).startsWith("No reply since "));
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({})));
    // Comparing whole images shows that neither the dimming nor the label leaves a trace after a
    // good reply.
    EXPECT_EQ(view.Render(), live);
}

// The mark over stale data says whether the device answered with an error or did not answer at all.
TEST(LiveMarkTest, ThePlaybacksAndZonesMarksSayWhatTheDeviceAnswered)
{
    // One row per view. The base class is enough for rendering and for the poller, but each view
    // has its own method for taking a reply, so take casts back to the type that make created.
    struct View {
        const char *name;
        std::function<LivePolledView *()> make;
        QByteArray good;
        std::function<void(LivePolledView *, const RequestOutcome &)> take;
    };
    const View views[] = {
        {"playbacks", [] { return new QVPlaybackView; }, FadeEngine({}),
         [](LivePolledView *view, const RequestOutcome &outcome) {
             static_cast<QVPlaybackView *>(view)->TakeFadeEngine(outcome);
         }},
        {"zones", [] { return new QVZonesView; }, Zones({Zone{"A", 3}}),
         [](LivePolledView *view, const RequestOutcome &outcome) {
             static_cast<QVZonesView *>(view)->TakeZones(outcome);
         }},
    };
    const struct {
        const char *what;
        QByteArray page;
        qint64 code;
        QString says; // empty: no reply, since the good one
    } replies[] = {
        {"an internal error page", "<html>error</html>", 500, "An internal error occurred on the device."},
        {"a full card", "<html>full</html>", 507, "The device's card is full."},
        {"no answer in time", {}, TransportCodes::TimedOut, {}},
        {"a page that is no data", "<html>hello</html>", 0, "The device's answer could not be understood."},
        {"the connection lost", {}, TransportCodes::LostConnection, {}},
    };
    for (const View &v : views) {
        SCOPED_TRACE(v.name);
        std::unique_ptr<LivePolledView> view(v.make());
        view->resize(600, 300);
        // A good reply has to come first: the wording "No reply since" needs a time to count from,
        // and the picture kept here is what each recovery is compared with.
        v.take(view.get(), RequestOutcome::Answer(v.good));
        const QImage live = view->Render();
        for (const auto &r : replies) {
            SCOPED_TRACE(r.what);
            // LiveOutcome sorts a page and its code into an answer, a refusal or a transport
            // failure. The "hello" page has code 0 and so arrives as an answer; the view finds out
            // only by decoding it that it holds no data.
            v.take(view.get(), LiveOutcome(r.page, r.code));
            ASSERT_TRUE(view->Poller().IsStale());
            const QString text = StaleMark::Text(view->Poller());
            if (r.says.isEmpty())
                EXPECT_TRUE(text.startsWith("No reply since ")) << text.toStdString();
            else
                EXPECT_EQ(text, r.says);
            EXPECT_GT(CountNear(view->Render(), QRect(200, 4, 400, 18), 0xFF4040, 40), 10) << "the label is drawn";
            // Recovering after each row gives the next one the same fresh start, so no message can
            // be left over from the row before.
            v.take(view.get(), RequestOutcome::Answer(v.good));
            EXPECT_FALSE(view->Poller().IsStale());
            EXPECT_EQ(view->Render(), live);
        }
        // Too narrow for the sentence, the label keeps the status.
        view->resize(150, 300);
        v.take(view.get(), RequestOutcome::Refusal(500, "<html>error</html>"));
        EXPECT_GT(CountNear(view->Render(), QRect(0, 4, 150, 18), 0xFF4040, 40), 10) << "a shorter label";
    }
}

TEST(ZonesPaintTest, JoinLinesRunFromTheFirstMemberToTheLast)
{
    QVZonesView view;
    view.resize(600, 300);
    view.TakeZones(RequestOutcome::Answer(Zones({Zone{"A", 3}, Zone{"B", 0}, Zone{"C", 3}, Zone{"D", 3}})));
    // The first number is the join number, the rest are zone indices from 0: group 3 holds zones
    // 0, 2 and 3. Zone 1 is not joined and is missing from the list.
    ASSERT_EQ(view.mJoinColumn, QStringList{"003,000,002,003,"});
    const QImage image = view.Render();
    const QRgb group = BrevantUIHelpers::GetSourceColor(3).rgb() & 0xFFFFFF;
    const int x = 300 + 120; // the join area's left, then the column's centre
    // For each zone, whether the group's line shows above and below its dot. Zone 1 is no member
    // but lies between the first and the last, so the line passes through it while its dot stays
    // dark.
    struct Case {
        int zone;
        bool up;
        bool down;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, true}, {3, true, false}};
    for (const Case &c : cases) {
        const int top = 52 * c.zone;
        EXPECT_EQ(Rgb(image, x, top + 10) == group, c.up) << "zone " << c.zone << " up";
        EXPECT_EQ(Rgb(image, x, top + 46) == group, c.down) << "zone " << c.zone << " down";
    }
    EXPECT_EQ(Rgb(image, x - 4, 36 + 52), 0x222222u) << "zone 1's dot is dark";
    EXPECT_EQ(Rgb(image, x - 4, 36), group) << "zone 0's dot is coloured";
    // Menu areas are stored by zone index and in view coordinates; 52 is the height of zone 0
    // above it.
    EXPECT_EQ(view.mJoinMenus.value(1), QRect(288 + 52, 52 + 26, 56, 20));
}

TEST(ZonesPaintTest, NoZonesShowTheHint)
{
    QVZonesView view;
    view.resize(600, 300);
    view.TakeZones(RequestOutcome::Answer(Zones({})));
    const QImage image = view.Render();
    EXPECT_EQ(view.height(), 154);
    EXPECT_EQ(Rgb(image, 5, 5), 0x222222u);
    EXPECT_GT(CountNear(image, QRect(150, 53, 300, 14), 0xAAAAAA, 16), 10);
}

TEST(ZonesPaintTest, FortyPresetsAreAllListed)
{
    QVZonesView view;
    view.resize(600, 300);
    QList<std::pair<uint32_t, uint32_t>> forty(40, {1, 1});
    view.TakeZones(RequestOutcome::Answer(Zones({Zone{"Big", 0, forty}})));
    const QImage image = view.Render();
    // The last entry's pill stands on baseline 16 + 39 * 14 of the status area.
    EXPECT_GT(CountNear(image, QRect(8, 24 + 16 + 39 * 14 - 10, 288, 11), 0x00FF44, 0), 30);
}

TEST(ZonesPaintTest, EveryRepaintAreaIsDrawn)
{
    QVZonesView view;
    view.resize(600, 300);
    view.TakeZones(RequestOutcome::Answer(Zones({Zone{"A"}, Zone{"B"}, Zone{"C"}, Zone{"D"}})));
    (void)view.Render();
    // The areas touch zones 0 and 3 only, yet the loop expects the background in zones 1 and 2 as
    // well.
    const QImage image = view.Render({QRect(0, 10, 10, 10), QRect(0, 52 * 3 + 10, 10, 10)});
    for (int zone = 0; zone < 4; ++zone)
        EXPECT_EQ(Rgb(image, 5, 52 * zone + 10), 0x222222u) << zone;
}

} // namespace
