// A closed window sends nothing more. A page whose window closed under a message, or that was let go
// while its window stays, still lives until the message is answered: a request it makes then never
// reaches the device. A preview waiting behind the one of its setting under way is not sent once its
// window has closed. A window told it must close (its show gone, its card failing) polls no more
// while its message waits for an answer.
#include <QDir>
#include <QRegularExpression>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "CuesOnDevice.h"
#include "DeviceMarker.h"
#include "LogCapture.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "controls/ColorPropertyButton.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCommands.h"
#include "device/RequestReply.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/settings/AudioEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/IndicatorsSettingsPanel.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "editors/settings/TimecodeSettingsPanel.h"
#include "model/CueResource.h"
#include "model/MacroResource.h"
#include "model/StationResource.h"
#include "platform/BlockingCalls.h"
#include "platform/Ui.h"

namespace closed_window_requests {
namespace {

int SentWith(const FakeDevice &fake, const QByteArray &prefix)
{
    int count = 0;
    for (const QByteArray &target : fake.Targets())
        count += target.startsWith(prefix) ? 1 : 0;
    return count;
}

// Opens a message over window from the event loop, and runs under while it is up.
void UnderMessage(QWidget *window, std::function<void()> under)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.whileMessageOpen = [&ui, under = std::move(under)] {
        ui.whileMessageOpen = nullptr;
        under();
    };
    QTimer::singleShot(0, window, [closing = QPointer<QWidget>(window)] {
        platform::MessageDialog dialog;
        dialog.message = QStringLiteral("Macro 1 could not be stored.");
        platform::Ui::Current().ShowMessage(dialog, closing);
    });
}

// ---------------------------------------------------------------- a closed page's request

// What closes under the message: the page's window, or only the page, let go while its window stays
// (as a stack's page is when the stack leaves the list).
enum class Closed { Window, Page };
// What the closed page asks for: over HTTP, the state of a stack, as its live column asks; a file
// request, its list's listing.
enum class Asked { HTTP, File };

using ClosedCase = std::tuple<Closed, Asked>;

class ClosedPageRequestTest : public CuesOnDevice, public testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedPageRequestTest, ARequestAClosedPageMakesUnderItsMessageNeverReachesTheDevice)
{
    const Closed closed = std::get<0>(GetParam());
    const Asked asked = std::get<1>(GetParam());
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return !page->ObjectList()->ReadUnderWay() && device->BusyWebDAVSockets() == 0; },
                          15000));
    // Nothing else of the window asks for these: the stack "Intro" is not shown.
    const QByteArray target = asked == Asked::HTTP ? QByteArray("/get.cgi?req=csi&name=Intro")
                                                   : QByteArray("/sdcard/shows/Demo/cues/Main/");
    const auto sent = [&] {
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.target == target ? 1 : 0;
        return count;
    };
    LogCapture log;
    log.SetRules(QStringLiteral("brevant.*.info=true"));

    QPointer<CuesEditorPanel> held = page;
    bool heldUnder = false;
    bool markerAnswered = false;
    int sentUnder = -1;
    UnderMessage(window, [&] {
        if (closed == Closed::Window)
            window->CloseWindow();
        else
            held->deleteLater();
        heldUnder = waitUntil([&] { return held && platform::BlockingCalls::Holds(held); });
        if (!heldUnder)
            return;
        const int before = sent();
        if (asked == Asked::HTTP) {
            RequestReply *reply = RequestReply::ForAnswer(held, QStringLiteral("the poll of the stack Intro"));
            held->deviceCommands()->RequestCueStackInfo(reply, QStringLiteral("Intro"), true);
            markerAnswered = DeviceMarkerAnswered(*device, fake);
        } else {
            held->ObjectList()->RefreshListing(-1);
            markerAnswered = WebDAVMarkerAnswered(*device, fake, QStringLiteral("shows/Demo/show.cfg"));
        }
        sentUnder = sent() - before;
    });
    QPointer<EditorWindow> closing = window;
    ASSERT_TRUE(waitUntil([&] { return ScriptedUi::Instance().messages.size() == 1 && held.isNull(); }, 15000));
    if (closed == Closed::Window) {
        ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }, 15000));
        window = nullptr;
    }
    ASSERT_TRUE(heldUnder) << "the page went under the message";
    ASSERT_TRUE(markerAnswered);
    EXPECT_EQ(sentUnder, 0) << "the closed page's request reached the device";
    EXPECT_TRUE(log.Holds(QStringLiteral("not sent"))) << "the page did ask";
}

INSTANTIATE_TEST_SUITE_P(Requests, ClosedPageRequestTest,
                         testing::Combine(testing::Values(Closed::Window, Closed::Page),
                                          testing::Values(Asked::HTTP, Asked::File)),
                         [](const testing::TestParamInfo<ClosedCase> &info) {
                             return std::string(std::get<0>(info.param) == Closed::Window ? "WindowClosed"
                                                                                          : "PageLetGo") +
                                    (std::get<1>(info.param) == Asked::HTTP ? "_HTTP" : "_File");
                         });

// ---------------------------------------------------------------- a window told it must close

// Why the window must close: the show's folder has gone from the card, or the card fails its writes.
enum class MustClose { ShowGone, CardFailing };
// What the window polls: the stack's live column, or the recording state on its cue's Capture tab.
enum class Poll { LiveColumn, Recording };

using MustCloseCase = std::tuple<MustClose, Poll>;

class MustCloseTest : public CuesOnDevice, public testing::WithParamInterface<MustCloseCase> {
protected:
    // The Capture tab of cue 1 of the page, on its page that follows a recording.
    void FollowRecording(CuesEditorPanel *page)
    {
        QVResourceListBox *cues = page->ObjectList();
        const int row = cues->RowWithID(TestShow::kMainCues[0], {}, 0);
        ASSERT_GE(row, 0);
        QTest::mouseClick(cues->viewport(), Qt::LeftButton, {},
                          QPoint(cues->ColumnLeft(2) + 8, cues->HeadingHeight() +
                                                              (row - cues->ScrollPosition()) * cues->DefaultRowHeight() +
                                                              cues->DefaultRowHeight() / 2));
        // The cue shown as read: a read landing later would show it afresh and stop what its tab asks.
        ASSERT_TRUE(waitUntil(
            [&] {
                return page->shownCue() && page->shownCue()->resID == TestShow::kMainCues[0] && !cues->ReadUnderWay() &&
                       device->BusyWebDAVSockets() == 0;
            },
            15000));
        QTest::mouseClick(page->Tab(CuesEditorPanel::kCaptureTab), Qt::LeftButton);
        CueCapturePanel *capture = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (capture = page->capturePanel()) && capture->SnapshotButton()->isEnabled(); },
                              15000));
        capture->Panel()->SetValue(1);
        ASSERT_TRUE(waitUntil([&] { return capture->Panel()->Value() == 1 && capture->Panel()->isVisible(); }));
    }
};

// While the message that says so waits for its answer, the window asks the device nothing more;
// once answered, the window closes.
TEST_P(MustCloseTest, AWindowToldItMustClosePollsNoMoreWhileItsMessageIsUp)
{
    const MustClose why = std::get<0>(GetParam());
    const QByteArray poll =
        std::get<1>(GetParam()) == Poll::LiveColumn ? "/get.cgi?req=csi&name=Main" : "/get.cgi?req=rs";
    const QByteArray status = "/get.cgi?req=ss";
    fake.Script(status, EditorWindowTesting::Status(0xFFF, 0, 0).StringValue());
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    if (std::get<1>(GetParam()) == Poll::Recording) {
        ASSERT_NO_FATAL_FAILURE(FollowRecording(page));
    }
    ASSERT_TRUE(waitUntil([&] { return SentWith(fake, poll) >= 3; }, 15000)) << "the window never polled";

    ScriptedUi &ui = ScriptedUi::Instance();
    int pollsUnder = -1;
    bool statusCame = false;
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        // A poll sent before the window was told has reached the device by the next status poll; the
        // time to the one after that spans many of the window's periods.
        const int first = SentWith(fake, status);
        if (!waitUntil([&] { return SentWith(fake, status) >= first + 1; }, 15000))
            return;
        const int polls = SentWith(fake, poll);
        const int marked = SentWith(fake, status);
        statusCame = waitUntil([&] { return SentWith(fake, status) >= marked + 1; }, 15000);
        pollsUnder = SentWith(fake, poll) - polls;
    };
    QPointer<EditorWindow> closing = window;
    if (why == MustClose::ShowGone) {
        ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo").removeRecursively());
        page->ObjectList()->RefreshListing(-1);
    } else {
        fake.Script(status, EditorWindowTesting::Status(0xFFF, 0, 0, 2).StringValue());
    }
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }, 15000)) << "the window never closed";
    window = nullptr;
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().message, why == MustClose::ShowGone
                                               ? "This window must close because the show \"Demo\" is no longer on "
                                                 "\"Rack\"."
                                               : "A problem with the SD Card has been detected.");
    ASSERT_TRUE(statusCame);
    EXPECT_EQ(pollsUnder, 0) << "the window went on polling under the message that it must close";
}

INSTANTIATE_TEST_SUITE_P(Why, MustCloseTest,
                         testing::Combine(testing::Values(MustClose::ShowGone, MustClose::CardFailing),
                                          testing::Values(Poll::LiveColumn, Poll::Recording)),
                         [](const testing::TestParamInfo<MustCloseCase> &info) {
                             return std::string(std::get<0>(info.param) == MustClose::ShowGone ? "ShowGone"
                                                                                               : "CardFailing") +
                                    (std::get<1>(info.param) == Poll::LiveColumn ? "_LiveColumn" : "_Recording");
                         });

// ---------------------------------------------------------------- a preview waiting behind another

class ClosedWindowPreviewTest;

// A control whose every step is shown on the device at once.
struct Preview {
    const char *name;
    // Shows the control's page and makes two or more steps of it, as the user does.
    std::function<void(ClosedWindowPreviewTest &)> move;
    // The setting's requests, up to the value.
    QByteArray prefix;
};

// How the window goes: closed under a message (it waits hidden until the message is answered), or
// closed (its pages deleted once their edits are stored).
enum class Close { UnderMessage, Plainly };

using PreviewCase = std::tuple<size_t, Close>;

class ClosedWindowPreviewTest : public testing::TestWithParam<PreviewCase>, protected ShowOnFakeDevice {
public:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        StartCard();
        StartDevice();
        fake.Script("/set.cgi", QByteArray("OK"));
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Item(window, "General", "SETTINGS") != nullptr; },
                              15000));
        // The show's settings read: a page shows them, and the close stores them.
        ASSERT_TRUE(waitUntil([&] { return window->config() && window->config()->configComplete(); }, 15000));
        window->activateWindow();
    }
    void TearDown() override { CloseShow(); }

    template <class Section> Section *ShowGeneral(const QString &row)
    {
        window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
        auto *general = qobject_cast<GeneralEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        if (!general || !waitUntil([&] { return general->SettingListBox->ListCount() == 5; }, 15000))
            return nullptr;
        SuperListBox *list = general->SettingListBox;
        for (int r = 0; r < list->ListCount(); ++r) {
            if (list->Cell(r, 0) != row)
                continue;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(20, r * list->DefaultRowHeight() + list->DefaultRowHeight() / 2 +
                                             list->HeadingHeight()));
            auto *section = qobject_cast<Section *>(general->mPanel.data());
            if (section && waitUntil([&] { return EditorWindowTesting::OfflineSettled() && section->isVisible(); }))
                return section;
        }
        return nullptr;
    }
    LCDDisplayEditorPanel *ShowLCD()
    {
        window->SelectItemByName(QStringLiteral("LCD Display"), QStringLiteral("SETTINGS"));
        auto *lcd = qobject_cast<LCDDisplayEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        return lcd && waitUntil([&] { return lcd->BrightnessField->isEnabled(); }, 15000) ? lcd : nullptr;
    }
    static void Type(SuperTextField *field, const char *text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QPointer<EditorWindow> window;
};

const std::vector<Preview> &Previews()
{
    static const std::vector<Preview> previews{
        {"Volume",
         [](ClosedWindowPreviewTest &t) {
             auto *audio = t.ShowGeneral<AudioEditorPanel>(QStringLiteral("Audio"));
             ASSERT_TRUE(audio);
             ASSERT_TRUE(waitUntil([&] { return audio->VolumeField->Text() == QString::number(TestShow::kAudioVolume); }));
             ClosedWindowPreviewTest::Type(audio->VolumeField, "123");
         },
         "/set.cgi?dst=audio&volume="},
        {"Backlight",
         [](ClosedWindowPreviewTest &t) {
             LCDDisplayEditorPanel *lcd = t.ShowLCD();
             ASSERT_TRUE(lcd);
             // The stored level, 204, as the share it is of full.
             ASSERT_TRUE(waitUntil([&] { return lcd->BrightnessField->Text() == "80"; }));
             ClosedWindowPreviewTest::Type(lcd->BrightnessField, "250");
         },
         "/set.cgi?dst=lcd&backlight="},
        {"IndicatorColour",
         [](ClosedWindowPreviewTest &t) {
             auto *indicators = t.ShowGeneral<IndicatorsSettingsPanel>(QStringLiteral("Indicators"));
             ASSERT_TRUE(indicators);
             UserChoices::KeyColour(indicators->Indicator(0), 0, {Qt::Key_B});
             UserChoices::KeyColour(indicators->Indicator(0), 0, {Qt::Key_R});
         },
         "/set.cgi?dst=stcol&user1="},
        {"TimecodeSkip",
         [](ClosedWindowPreviewTest &t) {
             auto *timecode = t.ShowGeneral<TimecodeSettingsPanel>(QStringLiteral("Timecode"));
             ASSERT_TRUE(timecode);
             ASSERT_TRUE(waitUntil([&] { return timecode->PlaybackSkipField->Text() == "120"; }));
             QTest::mouseClick(timecode->PlaybackSkipCheckbox, Qt::LeftButton);
             QTest::mouseClick(timecode->PlaybackSkipCheckbox, Qt::LeftButton);
         },
         "/exe.cgi?usr=-1&cmd=%22smpte.skipSeconds%22"},
    };
    return previews;
}

// The device holds its answer to the first step while the user goes on, so the last waits behind it;
// the window closes meanwhile. Once the device answers, nothing more of the setting goes.
TEST_P(ClosedWindowPreviewTest, APreviewWaitingBehindAnotherIsNotSentOnceItsWindowHasClosed)
{
    const Preview &preview = Previews()[std::get<0>(GetParam())];
    FakeDevice::Held held = fake.Hold(preview.prefix);
    ASSERT_NO_FATAL_FAILURE(preview.move(*this));
    // One step on the wire, the last waiting behind it.
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1 && device->BusyHTTPSockets() == 2; }, 15000));
    const QList<QByteArray> first = fake.Targets(preview.prefix);
    ASSERT_EQ(first.size(), 1);

    if (std::get<1>(GetParam()) == Close::UnderMessage) {
        bool heldUnder = false;
        UnderMessage(window, [&] {
            window->CloseWindow();
            heldUnder = platform::BlockingCalls::Holds(window);
            // The device answers while the window waits hidden under the message.
            held.Release();
            EXPECT_TRUE(DeviceMarkerAnswered(*device, fake));
        });
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000)) << "the window never went";
        EXPECT_TRUE(heldUnder) << "the window went under the message";
    } else {
        // Its edit stored first, the window goes, and the device answers after.
        window->close();
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000)) << "the window never went";
        held.Release();
    }
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_EQ(fake.Targets(preview.prefix), first) << "a step went after its window had closed";
}

INSTANTIATE_TEST_SUITE_P(Previews, ClosedWindowPreviewTest,
                         testing::Combine(testing::Range(size_t(0), Previews().size()),
                                          testing::Values(Close::UnderMessage, Close::Plainly)),
                         [](const testing::TestParamInfo<PreviewCase> &info) {
                             return std::string(Previews()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Close::UnderMessage ? "_ClosedUnderAMessage"
                                                                                    : "_Closed");
                         });

// ---------------------------------------------------------------- a load cut short

// A page that reads many rows, one file each, through its folder's listing.
struct LoadingPage {
    const char *name;
    // The navigation item that shows it.
    const char *item;
    const char *parent;
    // The show's folder of its rows, and the files written there for the test: file(n) of record(n)
    // for each n in [first, first + kWritten). rows: how many the list then has.
    QString folder;
    int first;
    std::function<QString(int n)> file;
    std::function<QByteArray(int n)> record;
    int rows;
};

constexpr int kWritten = 200;

const std::vector<LoadingPage> &LoadingPages()
{
    static const std::vector<LoadingPage> pages{
        {"Cues", "Main", "Cues", QStringLiteral("cues/Main/"), 3,
         [](int n) { return QStringLiteral("%1.00.cue").arg(n); },
         [](int n) { return CueResource(n * 100).StringValue(); }, kWritten + 2},
        {"Presets", "Stage", "Presets", QStringLiteral("presets/Stage/"), 1,
         [](int n) { return QStringLiteral("%1.preset").arg(n); },
         [](int n) {
             CueResource preset(n);
             preset.type = CueResource::kPreset;
             return preset.StringValue();
         },
         kWritten},
        {"Macros", "Macros", "RESOURCES", QStringLiteral("macros/"), 3,
         [](int n) { return QStringLiteral("%1.macro").arg(n); },
         [](int n) { return MacroResource(n).StringValue(); }, kWritten + 2},
        {"Stations", "Stations", "TRIGGERS", QStringLiteral("stations/"), 10,
         [](int n) { return QStringLiteral("%1/station.cfg").arg(n); },
         [](int n) { return StationResource(n).StringValue(); }, kWritten + 4},
    };
    return pages;
}

class ClosedLoadTest : public testing::TestWithParam<size_t>, protected ShowOnFakeDevice {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        StartCard();
        const LoadingPage &page = LoadingPages()[GetParam()];
        for (int n = page.first; n < page.first + kWritten; ++n)
            server.WriteFile(QStringLiteral("shows/Demo/") + page.folder + page.file(n), page.record(n));
        StartDevice();
    }
    void TearDown() override { CloseShow(); }
};

// The show's folder goes as the page lists its rows, and the window is told it must close: while its
// message waits for an answer, the rows left unread are logged once, in one line that counts them,
// not each with a read refused alike.
TEST_P(ClosedLoadTest, ARunOfReadsCutShortByTheShowGoingIsLoggedOnce)
{
    const LoadingPage &page = LoadingPages()[GetParam()];
    const QByteArray show = "/sdcard/shows/Demo/";
    FakeDevice::Held listing = fake.Hold(show + page.folder.toUtf8(), "PROPFIND");
    QPointer<EditorWindow> window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Item(window, page.item, page.parent) != nullptr; }, 15000));
    window->activateWindow();
    window->SelectItemByName(page.item, page.parent);
    // The card has answered the listing, which the device holds: every row comes, and none can be
    // read.
    ASSERT_TRUE(waitUntil([&] { return listing.Ready() >= 1; }, 15000)) << "the page listed nothing";
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo").removeRecursively());
    const qsizetype gone = fake.requests.size();

    LogCapture log;
    log.SetRules(QStringLiteral("brevant.*.info=true"));
    ScriptedUi &ui = ScriptedUi::Instance();
    QStringList linesUnder;
    bool stopped = false;
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        stopped = waitUntil([&] { return log.Holds(QStringLiteral("left unread")); }, 15000) && PostedCallsDone();
        for (const LogCapture::Line &line : log.lines)
            linesUnder << line.text;
    };
    listing.Release();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 30000)) << "the window never closed";
    ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message,
              "This window must close because the show \"Demo\" is no longer on \"Rack\".");
    ASSERT_TRUE(stopped) << "the reads never stopped: " << linesUnder.size() << " lines";

    // At most the one row read: its 404 had the show's folder looked for. Another listing of the
    // window (the navigation's) may find the folder gone first, and then not even that one goes.
    QStringList read;
    for (qsizetype i = gone; i < fake.requests.size(); ++i)
        if (fake.requests[i].method == "GET" && fake.requests[i].target.startsWith(show + page.folder.toUtf8()))
            read << QString::fromUtf8(fake.requests[i].target.mid(show.size()));
    ASSERT_LE(read.size(), 1) << read.join(u' ').toStdString();
    const QStringList unread = linesUnder.filter(QStringLiteral("left unread"));
    ASSERT_EQ(unread.size(), 1) << unread.join(u'\n').toStdString();
    const QRegularExpressionMatch counted =
        QRegularExpression(QStringLiteral("stopped at (\\S+) with (\\d+) rows left unread")).match(unread.first());
    ASSERT_TRUE(counted.hasMatch()) << unread.first().toStdString();
    const QString stoppedAt = counted.captured(1);
    if (!read.isEmpty()) {
        EXPECT_EQ(stoppedAt, read.first());
    }
    EXPECT_TRUE(stoppedAt.startsWith(page.folder)) << stoppedAt.toStdString();
    EXPECT_EQ(counted.captured(2).toInt(), page.rows) << "none was read";
    // No row but that one is named: no read of another was asked for.
    for (int n = page.first; n < page.first + kWritten; ++n) {
        const QString path = page.folder + page.file(n);
        const QStringList naming = path == stoppedAt ? QStringList() : linesUnder.filter(path);
        ASSERT_TRUE(naming.isEmpty()) << naming.first().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ClosedLoadTest, testing::Range(size_t(0), LoadingPages().size()),
                         [](const testing::TestParamInfo<size_t> &info) {
                             return std::string(LoadingPages()[info.param].name);
                         });

} // namespace
} // namespace closed_window_requests
