// The pages whose rows are read one file at a time, on a fake device whose card holds more records
// than the shared show: each record is read once for a listing and each row chosen once more, however
// the user moves through the list while it loads (the row chosen last is read next), and a page that
// is left asks the device for no more of its rows until it is shown again.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <set>

#include "EditorWindowTesting.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/RuleResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "panels/LivePoller.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

namespace {

using namespace EditorWindowTesting;

// Records added to the page's folder, numbered 11 to 19.
constexpr int kAddedRecords = 9;
constexpr int64_t kFirstAdded = 11;

class RowLoadingTest;

struct RowLoadingPage {
    const char *name;
    const char *item;
    const char *section;
    // The folder of the records, in the show.
    const char *folder;
    // A record of the page's kind numbered as its n-th added file, its folder set; none where the
    // show has rows enough.
    std::function<std::shared_ptr<Resource>(int64_t n)> record;
    // Shows the page with the reads of the folder held, as the user reaches its rows; the list whose
    // rows are read. None: the page's own list, shown by its navigation item.
    std::function<QVResourceListBox *(RowLoadingTest &test)> show = {};
    // Where the names of the files the test holds and counts begin, when not every file of the
    // folder is a row's: a zone's folder holds its record beside its presets.
    const char *files = nullptr;
};

void PrintTo(const RowLoadingPage &page, std::ostream *out)
{
    *out << page.name;
}

template <class Record> std::shared_ptr<Resource> Named(int64_t number, const char *folder)
{
    auto record = std::make_shared<Record>();
    record->resID = number;
    record->name = QStringLiteral("Added %1").arg(number);
    record->directory = QLatin1String(folder);
    return record;
}

std::shared_ptr<Resource> AddedCue(int64_t n, const char *folder, bool preset)
{
    // A cue's file carries its number in hundredths; a preset's its whole number.
    auto cue = std::make_shared<CueResource>(preset ? n : n * 100);
    cue->name = QStringLiteral("Added %1").arg(n);
    if (preset)
        cue->type = 2;
    cue->directory = QLatin1String(folder);
    return cue;
}

class RowLoadingTest : public testing::TestWithParam<RowLoadingPage>, protected ShowOnFakeDevice {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        StartCard();
        const QString folder = server.SdCard() + "/shows/Demo/" + GetParam().folder;
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int64_t n = kFirstAdded; GetParam().record && n < kFirstAdded + kAddedRecords; ++n) {
            const std::shared_ptr<Resource> record = GetParam().record(n);
            QFile file(server.SdCard() + "/shows/Demo/" + record->Path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(record->StringValue());
        }
        StartDevice();
        // The live views do not poll: a live column or caption that changes while a row is read may
        // lay the page out again, which draws the list whole.
        LivePollPeriods::Defaults() = {600000, 600000, 600000};
        window = OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(window);
        // The window's own listings ended too (the cue stacks under the navigation's Cues among them):
        // one that came while a row is read would lay the window out again and draw the list whole.
        ASSERT_TRUE(waitUntil([&] { return Item(window, GetParam().item, GetParam().section) != nullptr && Quiet(); },
                              15000));
        prefix = "/sdcard/shows/Demo/" + QByteArray(GetParam().files ? GetParam().files : GetParam().folder);
    }
    void TearDown() override
    {
        LivePollPeriods::Defaults() = savedPeriods;
        if (held)
            held->Release();
        CloseShow();
    }

    // The reads of the page's records from now on wait for the test.
    void HoldReads() { held = std::make_unique<FakeDevice::Held>(fake.Hold(prefix, "GET")); }
    // Lets the read that waits go, and holds the next one.
    [[nodiscard]] bool ReleaseOne()
    {
        if (!waitUntil([&] { return held->Ready() == 1; }, 15000))
            return false;
        held->Release();
        HoldReads();
        return true;
    }

    // The page shown, with its list; the listing has ended once its first read is asked for.
    [[nodiscard]] bool Show()
    {
        if (GetParam().show) {
            list = GetParam().show(*this);
        } else {
            HoldReads();
            window->SelectItemByName(GetParam().item, GetParam().section);
            page = CurrentPage(window);
            if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
                list = cues->ObjectList();
            else if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
                list = numbered->ObjectList;
        }
        return list && waitUntil([&] { return held->Waiting() == 1 && FileRows().size() >= 8; }, 15000);
    }

public:
    // The Stations page with another station shown and every row read; then the station chosen from
    // its menu as the user does, its settings read again first, with the reads of its folder held.
    QVResourceListBox *ShowStation(int64_t number, int64_t before)
    {
        window->SelectItemByName(GetParam().item, GetParam().section);
        auto *stations = qobject_cast<StationsEditorPanel *>(CurrentPage(window));
        page = stations;
        const auto choose = [&](int64_t station) {
            const int row = stations->StationMenu()->RowWithID(station, {}, 0);
            if (row < 0)
                return false;
            QTest::mouseClick(stations->StationMenu(), Qt::LeftButton, {}, QPoint(20, 10));
            stations->StationMenu()->hidePopup();
            stations->StationMenu()->setCurrentIndex(row);
            return waitUntil([&] { return stations->CurrentStationID() == station; });
        };
        const auto settled = [&] {
            return waitUntil([&] { return !StationsLoading(stations) && Quiet(); }, 15000);
        };
        if (!stations || !settled() || !choose(before) || !settled())
            return nullptr;
        HoldReads();
        if (!choose(number) || !waitUntil([&] { return held->Ready() == 1; }, 15000) ||
            !LastRead().endsWith("/station.cfg") || !ReleaseOne())
            return nullptr;
        firstRequest = fake.requests.size();
        return stations->NavigationList();
    }

protected:
    static bool StationsLoading(StationsEditorPanel *stations)
    {
        for (int row = 0; row < stations->StationMenu()->ListCount(); ++row)
            if (const auto record = stations->StationMenu()->rowData(row); record && record->dirty)
                return true;
        for (int row = 0; row < stations->NavigationList()->ListCount(); ++row)
            if (stations->NavigationList()->rowData(row)->dirty)
                return true;
        return false;
    }

    // The rows that stand for a file of the folder.
    QList<int> FileRows() const
    {
        QList<int> rows;
        for (int row = 0; row < list->ListCount(); ++row)
            if (const auto record = list->rowData(row); record && record->res && Target(row).startsWith(prefix))
                rows << row;
        return rows;
    }

    // The reads of the page's files that reached the device since its rows were made, by file.
    QHash<QByteArray, int> Reads() const
    {
        QHash<QByteArray, int> reads;
        for (qsizetype i = firstRequest; i < fake.requests.size(); ++i)
            if (fake.requests[i].method == "GET" && fake.requests[i].target.startsWith(prefix))
                ++reads[fake.requests[i].target];
        return reads;
    }
    int ReadCount() const
    {
        int count = 0;
        for (const int reads : Reads())
            count += reads;
        return count;
    }
    QByteArray Target(int row) const
    {
        const auto record = list->rowData(row);
        return record && record->res ? "/sdcard/shows/Demo/" + record->res->Path().toUtf8() : QByteArray();
    }
    QByteArray LastRead() const
    {
        for (qsizetype i = fake.requests.size() - 1; i >= 0; --i)
            if (fake.requests[i].method == "GET" && fake.requests[i].target.startsWith(prefix))
                return fake.requests[i].target;
        return {};
    }

    bool AllRead() const
    {
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->dirty || list->rowData(row)->loading)
                return false;
        return true;
    }
    // No request of the card under way or waiting for a connection.
    bool Quiet() const
    {
        if (device->BusyWebDAVSockets() != 0)
            return false;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            if (it.key().startsWith("/sdcard/") && it.value() > 0)
                return false;
        return true;
    }
    // Every row's file read exactly once, and nothing else of the folder.
    void ExpectEachRowReadOnce() const
    {
        const QHash<QByteArray, int> reads = Reads();
        const QList<int> rows = FileRows();
        for (const int row : rows)
            EXPECT_EQ(reads.value(Target(row)), 1) << Target(row).toStdString();
        EXPECT_EQ(ReadCount(), rows.size());
    }

    // Clicks the row where it is drawn: a page that lays its list out shorter than its rows lets End
    // scroll it, and the row is scrolled into sight first, as the user would.
    void ClickRow(int row)
    {
        if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
            list->SetScrollPosition(row);
        const int top = list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->viewport()->width() / 2, top + list->DefaultRowHeight() / 2));
    }

    EditorWindow *window = nullptr;
    QVEditorPanel *page = nullptr;
    QVResourceListBox *list = nullptr;
    QByteArray prefix;
    qsizetype firstRequest = 0;
    std::unique_ptr<FakeDevice::Held> held;
    const LivePollPeriods savedPeriods = LivePollPeriods::Defaults();
};

TEST_P(RowLoadingTest, EachRecordIsReadAndEachRowChosenOnceMoreWhereverTheSelectionMovesWhileTheListLoads)
{
    ASSERT_TRUE(Show());
    const QList<int> rows = FileRows();
    list->resize(list->width(), list->HeadingHeight() + (list->ListCount() + 1) * list->DefaultRowHeight());
    // The user's moves that chose another row: each may be read once more, no more.
    int selections = 0;
    const auto move = [&](const std::function<void()> &press) {
        const int before = list->selectedRow();
        press();
        selections += list->selectedRow() != before ? 1 : 0;
    };

    // The first read is on its way; the user clicks a row further down and moves on three more.
    move([&] { ClickRow(rows[3]); });
    list->setFocus();
    for (int i = 0; i < 3; ++i)
        move([&] { QTest::keyClick(list, Qt::Key_Down); });
    const int chosen = list->selectedRow();
    ASSERT_EQ(chosen, rows[6]);
    ASSERT_TRUE(list->rowData(chosen)->dirty);
    EXPECT_EQ(ReadCount(), 1) << "one read at a time";

    // The row chosen last is read next; the rows passed over wait for their turn.
    ASSERT_TRUE(ReleaseOne());
    ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1; }));
    EXPECT_EQ(LastRead(), Target(chosen));
    EXPECT_EQ(ReadCount(), 2);

    // The user keeps moving, over rows read and rows not read yet, one move as each read comes in;
    // then the rest comes in.
    const Qt::Key moves[] = {Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_Up};
    for (int round = 0; !(AllRead() && held->Waiting() == 0 && Quiet()); ++round) {
        // Each round answers one read: more rounds than reads allowed is a list that never settles.
        ASSERT_LE(round, rows.size() + selections) << "the reads never end";
        if (round < 2 * int(std::size(moves)))
            move([&] { QTest::keyClick(list, moves[round % std::size(moves)]); });
        ASSERT_TRUE(ReleaseOne());
        ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1 || (AllRead() && Quiet()); }, 15000));
        ASSERT_LE(ReadCount(), rows.size() + selections) << "more reads than rows and choices";
    }
    const QHash<QByteArray, int> reads = Reads();
    for (const int row : rows)
        EXPECT_GE(reads.value(Target(row)), 1) << Target(row).toStdString();
    EXPECT_LE(ReadCount(), rows.size() + selections);

    // Once every row is in, a row chosen is read once more, and only it.
    const int total = ReadCount();
    const int next = list->selectedRow() == rows[1] ? rows[2] : rows[1];
    move([&] { ClickRow(next); });
    ASSERT_EQ(list->selectedRow(), next);
    const QByteArray again = Target(list->selectedRow());
    const int readsOfIt = reads.value(again);
    ASSERT_TRUE(ReleaseOne());
    ASSERT_TRUE(waitUntil([&] { return AllRead() && Quiet(); }, 15000));
    EXPECT_EQ(ReadCount(), total + 1);
    EXPECT_EQ(Reads().value(again), readsOfIt + 1) << again.toStdString();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_P(RowLoadingTest, APageLeftWhileItLoadsAsksForNoMoreRowsAndReadsTheRestWhenShownAgain)
{
    ASSERT_TRUE(Show());
    const QByteArray first = LastRead();

    // Another page comes to the front while the first read is on its way; that read still lands.
    window->SelectItemByName("Notes", "SETTINGS");
    ASSERT_NE(CurrentPage(window), page);
    held->Release();
    held.reset();
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; row < list->ListCount(); ++row)
            if (Target(row) == first)
                return !list->rowData(row)->dirty && Quiet();
        return false;
    }, 15000));
    EXPECT_EQ(ReadCount(), 1) << "nothing more was asked for";

    // Back on the page, the rest are read, each once.
    window->SelectItemByName(GetParam().item, GetParam().section);
    ASSERT_EQ(CurrentPage(window), page);
    ASSERT_TRUE(waitUntil([&] { return AllRead() && Quiet(); }, 15000));
    ExpectEachRowReadOnce();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// What the list's surface is asked to paint from its making until a marker (the top left pixel,
// redrawn after everything pending) has been painted: the rows of that area, the marker left out.
class PaintedRows : public QObject {
public:
    explicit PaintedRows(QVResourceListBox *list) : mList(list) { list->viewport()->installEventFilter(this); }
    ~PaintedRows() override { mList->viewport()->removeEventFilter(this); }

    [[nodiscard]] bool Rows(std::set<int> &rows)
    {
        mList->viewport()->update(kMarker);
        if (!waitUntil([&] { return mMarked; }))
            return false;
        rows.clear();
        const QRegion painted = mPainted.subtracted(kMarker);
        for (int row = mList->ScrollPosition(); row < mList->ListCount(); ++row) {
            const QRect slot(0, mList->HeadingHeight() + (row - mList->ScrollPosition()) * mList->DefaultRowHeight(),
                             mList->viewport()->width(), mList->DefaultRowHeight());
            if (painted.intersects(slot))
                rows.insert(row);
        }
        return true;
    }

private:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion &region = static_cast<QPaintEvent *>(event)->region();
            mPainted += region;
            mMarked = mMarked || region.intersects(kMarker);
        }
        return false;
    }

    static constexpr QRect kMarker{0, 0, 1, 1};
    QVResourceListBox *mList;
    QRegion mPainted;
    bool mMarked = false;
};

// A row read is drawn again, and the row whose read it asks for next (on a page that shows it
// loading): the rows around them, which the read did not change, are not.
TEST_P(RowLoadingTest, EachRowReadIsRedrawnAloneAndMovesNoOtherRow)
{
    ASSERT_TRUE(Show());
    list->resize(list->width(), list->HeadingHeight() + (list->ListCount() + 1) * list->DefaultRowHeight());
    // The list lays itself out for that size now (its scroll bar goes, its rows widen), not in the
    // middle of the first read's count of rows drawn.
    QCoreApplication::sendPostedEvents(list, QEvent::LayoutRequest);
    // The window active and the focus settled first: a list draws itself whole when the focus comes
    // or goes, which on a loaded machine could come in the middle of a read's count.
    list->window()->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return list->window()->isActiveWindow() && QApplication::focusWidget(); }));
    const auto order = [&] {
        QList<QVResourceListRowDataPtr> records;
        for (int row = 0; row < list->ListCount(); ++row)
            records.append(list->rowData(row));
        return records;
    };
    // The row of the read waiting; -1 for none.
    const auto waiting = [&] {
        for (int row = 0; held->Waiting() == 1 && row < list->ListCount(); ++row)
            if (Target(row) == LastRead() && list->rowData(row)->dirty)
                return row;
        return -1;
    };
    // Rows below the window's edge are not painted at all.
    const auto inView = [&](int row) {
        return list->viewport()->visibleRegion().intersects(
            QRect(0, list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight(),
                  list->viewport()->width(), list->DefaultRowHeight()));
    };
    int drawn = 0;
    while (!AllRead()) {
        std::set<int> painted;
        ASSERT_TRUE(PaintedRows(list).Rows(painted));
        const QList<QVResourceListRowDataPtr> before = order();
        const int row = waiting();
        ASSERT_GE(row, 0) << "the read waiting is of a row not read yet";
        const QVResourceListRowDataPtr record = list->rowData(row);

        PaintedRows probe(list);
        ASSERT_TRUE(ReleaseOne());
        ASSERT_TRUE(waitUntil([&] { return !record->dirty && !record->loading; }, 15000));
        ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1 || (AllRead() && Quiet()); }, 15000));
        ASSERT_TRUE(probe.Rows(painted));
        SCOPED_TRACE(Target(row).toStdString());
        const std::set<int> allowed{row, waiting()};
        for (const int other : painted)
            EXPECT_TRUE(allowed.count(other)) << "row " << other << " (" << list->Cell(other, 0).toStdString() << ") drawn again";
        if (inView(row)) {
            EXPECT_TRUE(painted.count(row)) << "the row read is not drawn again";
            ++drawn;
        }
        EXPECT_EQ(order(), before) << "a row moved";
    }
    EXPECT_GE(drawn, 3);
}

const RowLoadingPage kRowLoadingPages[] = {
    {"Macros", "Macros", "RESOURCES", "macros/", [](int64_t n) { return Named<MacroResource>(n, "macros/"); }},
    {"Groups", "Groups", "RESOURCES", "groups/", [](int64_t n) { return Named<GroupResource>(n, "groups/"); }},
    {"Timers", "Timers", "TRIGGERS", "timers/", [](int64_t n) { return Named<TimerResource>(n, "timers/"); }},
    {"GlobalRules", "Global Rules", "TRIGGERS", "rules/",
     [](int64_t n) { return Named<RuleResource>(n, "rules/"); }},
    {"Timecode", "Timecode", "TRIGGERS", "timecode/",
     [](int64_t n) { return Named<TimecodeResource>(n, "timecode/"); }},
    {"DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/",
     [](int64_t n) { return Named<DMXTrigResource>(n, "dmxtriggers/"); }},
    {"Cues", "Main", "Cues", "cues/Main/", [](int64_t n) { return AddedCue(n, "cues/Main/", false); }},
    {"Presets", "Stage", "Presets", "presets/Stage/", [](int64_t n) { return AddedCue(n, "presets/Stage/", true); },
     nullptr, "presets/Stage/1"},
    // The navigation rows of the controller's own station (its buttons, contacts, outputs and ports),
    // chosen again once every station has been read.
    {"Stations", "Stations", "TRIGGERS", "stations/0/", nullptr,
     [](RowLoadingTest &test) { return test.ShowStation(0, 1); }},
};


INSTANTIATE_TEST_SUITE_P(Pages, RowLoadingTest, testing::ValuesIn(kRowLoadingPages),
                         [](const testing::TestParamInfo<RowLoadingPage> &info) { return info.param.name; });

} // namespace
