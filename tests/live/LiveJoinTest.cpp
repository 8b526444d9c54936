#include <QTest>
#include <QUrlQuery>

#include "LiveTesting.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "live/QVZonesView.h"

namespace {

using LiveReplies::Zone;
using LiveReplies::Zones;

// A scripted Ui whose join menu lets the test act while it is open.
class JoinMenuUi : public ScriptedUi {
public:
    int PopupMenuEntries(const QList<platform::PopupEntry> &entries, const QPoint &) override
    {
        shown.append(entries);
        if (whileOpen)
            whileOpen();
        return answer;
    }
    QList<QList<platform::PopupEntry>> shown;
    std::function<void()> whileOpen;
    int answer = -1;
};

class LiveJoinTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        mPrevious = platform::Ui::Install(&ui);
        fake.Script("/exe.cgi", QByteArray("OK"));
        host.resize(600, 400);
        view = new QVZonesView(&host);
        view->resize(600, 300);
        view->device = device.get();
        view->show();
        host.show();
    }
    void TearDown() override
    {
        platform::Ui::Install(mPrevious);
        LiveTest::TearDown();
    }
    void Show(const QList<Zone> &zones)
    {
        view->TakeZones(RequestOutcome::Answer(Zones(zones)));
        (void)view->Render(); // the paint places the join buttons
    }
    // The join button of zone index, whose slot starts at top.
    void ClickJoin(int top) { QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(288 + 52 + 10, top + 26 + 10)); }
    // The command text of request i, as the device decodes it.
    QString CommandText(qsizetype i) const
    {
        QByteArray cmd = Commands().value(i).target;
        cmd = cmd.mid(cmd.indexOf("cmd=") + 4).replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(cmd));
    }
    // Commands go out in the order given, so once the marker the test gave last has been answered,
    // whatever the view sent before it has arrived too. The view's own zone polls are not asked about.
    bool CommandsAnswered() const
    {
        const QList<FakeDevice::Request> commands = Commands();
        return !commands.isEmpty() && fake.inFlight.value(commands.last().target) == 0;
    }
    QList<FakeDevice::Request> Commands() const
    {
        QList<FakeDevice::Request> commands;
        for (const FakeDevice::Request &r : fake.requests) {
            if (r.target.startsWith("/exe.cgi"))
                commands.append(r);
        }
        return commands;
    }

    JoinMenuUi ui;
    QWidget host;
    QVZonesView *view = nullptr;

private:
    platform::Ui *mPrevious = nullptr;
};

TEST_F(LiveJoinTest, PickingAJoinSendsExactlyTheCommand)
{
    Show({Zone{"Other", 5}, Zone{"Stage", 0}});
    ui.answer = 3;
    ClickJoin(52);
    ASSERT_EQ(ui.shown.size(), 1);
    const QList<platform::PopupEntry> &entries = ui.shown[0];
    ASSERT_EQ(entries.size(), 33);
    EXPECT_EQ(entries[0].text, "None");
    EXPECT_TRUE(entries[0].checked) << "the zone's own join number is checked";
    EXPECT_EQ(entries[32].text, "32");
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 1; }));
    const QUrlQuery query(QString::fromLatin1(Commands()[0].target.mid(Commands()[0].target.indexOf('?') + 1)));
    EXPECT_EQ(query.queryItemValue("usr"), "-1");
    EXPECT_EQ(CommandText(0), "ZONE \"Stage\" JOIN 3");
    EXPECT_FALSE(view->mHighlighted.value(1)) << "the button is let go";

    ui.answer = 0;
    ClickJoin(0);
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 2; }));
    EXPECT_TRUE(ui.shown[1][5].checked);
    EXPECT_EQ(CommandText(1), "ZONE \"Other\" JOIN 0");
}

TEST_F(LiveJoinTest, DismissingTheMenuSendsNothing)
{
    Show({Zone{"Stage", 2}});
    ui.answer = -1;
    ClickJoin(0);
    EXPECT_EQ(ui.shown.size(), 1);
    // A join chosen next is the marker: it arrives alone.
    ui.answer = 0;
    ClickJoin(0);
    ASSERT_TRUE(waitUntil([&] { return CommandsAnswered(); }));
    EXPECT_EQ(Commands().size(), 1);
    EXPECT_EQ(CommandText(0), "ZONE \"Stage\" JOIN 0");
}

TEST_F(LiveJoinTest, AReplyWhileTheMenuIsOpenDoesNotChangeTheZone)
{
    Show({Zone{"Stage"}, Zone{"Side"}});
    ui.answer = 7;
    ui.whileOpen = [&] { view->TakeZones(RequestOutcome::Answer(Zones({Zone{"Balcony"}}))); };
    ClickJoin(52);
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 1; }));
    EXPECT_EQ(CommandText(0), "ZONE \"Side\" JOIN 7");
    EXPECT_EQ(view->mZoneCount, 1);
    EXPECT_EQ(view->mHighlighted.size(), 1);

    // The second zone's button is gone with its zone, though no paint has happened since.
    ClickJoin(52);
    EXPECT_EQ(ui.shown.size(), 1) << "a click where a removed zone's button was is not handled";
}

TEST_F(LiveJoinTest, ANameThatWouldBreakOutOfItsQuotesIsNotSent)
{
    Show({Zone{"A\" JOIN 1\rGO"}, Zone{"B\\"}, Zone{"C"}});
    ui.answer = 4;
    for (const int top : {0, 52}) {
        const qsizetype told = ui.CountOf("message");
        ClickJoin(top);
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; })) << "told once";
        EXPECT_EQ(ui.LastMessage(), "The zone was not joined.");
    }
    // A plain name's join is the marker: it arrives alone.
    ClickJoin(104);
    ASSERT_TRUE(waitUntil([&] { return CommandsAnswered(); }));
    EXPECT_EQ(Commands().size(), 1);
    EXPECT_EQ(CommandText(0), "ZONE \"C\" JOIN 4");
}

TEST_F(LiveJoinTest, AClickOutsideTheButtonsIsNotHandled)
{
    Show({Zone{"Stage"}});
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_FALSE(view->mHighlighted.value(0));
}

} // namespace
