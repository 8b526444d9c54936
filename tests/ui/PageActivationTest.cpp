// Showing a page of the editor window changes nothing on the device: every item of the navigation
// list, the General page's sections, the DMX page's views and the Status page's views, shown in turn
// against the fake device holding the whole test show, send no setting and no command, and write
// nothing on the card but the empty folder of the page's own list when the show lacks it.
#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "controls/NQSourceList.h"
#include "controls/SuperListBox.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "live/StatusEditorPanel.h"
#include "panels/EditorPanelView.h"

namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

// One page as the user reaches it: the navigation item under its section or parent item, then, for
// the General, DMX and Status pages, the section or view chosen in the page's own list.
struct ShownPage {
    const char *parent;
    const char *item;
    const char *inPage; // nullptr: the page itself
};

// The folder the show lacks at first: its list's page makes it, empty, and nothing else does.
const char kMissingFolder[] = "macros/";

// Top to bottom, as the list shows them. "Presets" opens its one zone, "Stage", by itself.
const ShownPage kShownPages[] = {
    {"LIVE", "Stage", nullptr},
    {"LIVE", "Playbacks", nullptr},
    {"LIVE", "Zones", nullptr},
    {"LIVE", "Status", nullptr},
    {"LIVE", "Status", "Front Panel"},
    {"LIVE", "Status", "System Clock"},
    {"LIVE", "Status", "Timecode"},
    {"LIVE", "Status", "Variables"},
    {"LIVE", "Status", "CPU Info"},
    {"LIVE", "Status", "System Log"},
    {"RESOURCES", "Cues", nullptr},
    {"Cues", "Intro", nullptr},
    {"Cues", "Main", nullptr},
    {"RESOURCES", "Groups", nullptr},
    {"RESOURCES", "Zones", nullptr},
    {"RESOURCES", "Presets", nullptr},
    {"RESOURCES", "Macros", nullptr},
    {"RESOURCES", "Sounds", nullptr},
    {"RESOURCES", "Web Pages", nullptr},
    {"RESOURCES", "Variables", nullptr},
    {"TRIGGERS", "Stations", nullptr},
    {"TRIGGERS", "Timers", nullptr},
    {"TRIGGERS", "Timecode", nullptr},
    {"TRIGGERS", "Global Rules", nullptr},
    {"TRIGGERS", "DMX", nullptr},
    {"SETTINGS", "Hardware", nullptr},
    {"SETTINGS", "General", nullptr},
    {"SETTINGS", "General", "Audio"},
    {"SETTINGS", "General", "Kelscript"},
    {"SETTINGS", "General", "Indicators"},
    {"SETTINGS", "General", "Timecode"},
    {"SETTINGS", "General", "Web"},
    {"SETTINGS", "DMX", nullptr},
    {"SETTINGS", "DMX", "  Resources"},
    {"SETTINGS", "DMX", "  Universe Patch"},
    {"SETTINGS", "DMX", "  DMX Ports"},
    {"SETTINGS", "LCD Display", nullptr},
    {"SETTINGS", "Location", nullptr},
    {"SETTINGS", "Notes", nullptr},
};

QString Name(const ShownPage &page)
{
    QString name = QString::fromLatin1(page.parent) + u'/' + QString::fromLatin1(page.item);
    if (page.inPage)
        name += QStringLiteral(" > ") + QString::fromLatin1(page.inPage);
    return name;
}

class PageActivationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        App &app = TheApp();
        saved = {app.internetIsReachable, app.brevantVersion};
        app.internetIsReachable = true;
        app.brevantVersion = 0;
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        QString error;
        ASSERT_TRUE(TestShow::Write(server.SdCard() + "/shows/Demo", &error)) << error.toStdString();
        ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/" + kMissingFolder).removeRecursively());
        ASSERT_FALSE(server.Exists(QStringLiteral("shows/Demo/") + kMissingFolder));
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        fake.Script("/get.cgi?req=ss", Status(0xFFF, 0, 1).StringValue());
        fake.Script("/get.cgi", QByteArray());
        fake.Script("/set.cgi", QByteArray("OK"));
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = DemoDevice(fake.Address());
    }
    void TearDown() override
    {
        TheApp().internetIsReachable = saved.reachable;
        TheApp().brevantVersion = saved.version;
        ScriptedUi::Instance().CloseWindows([this] {
            CloseEditorWindows();
            UiTesting::CloseAllWindows();
            device.reset();
        });
    }

    static QPoint RowCentre(NQSourceList *list, int64_t row)
    {
        if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
            list->SetScrollPosition(int(row));
        const int y = int(row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
        return QPoint(list->viewport()->width() / 2, y);
    }
    static QPoint ListRow(SuperListBox *list, int row)
    {
        return QPoint(40, (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
    }

    // No request of the device's open, none unanswered at the fake.
    bool Idle() const
    {
        if (device->BusyHTTPSockets() != 0 || device->BusyWebDAVSockets() != 0)
            return false;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            if (it.value() != 0)
                return false;
        return true;
    }
    // Idle, then idle again after the device's next status poll: whatever the page does once its
    // files are read, or on a timer of its own, has been sent by then.
    bool Settle()
    {
        if (!waitUntil([&] { return Idle(); }, 15000))
            return false;
        const qsizetype polls = fake.Targets().count("/get.cgi?req=ss");
        return waitUntil([&] { return fake.Targets().count("/get.cgi?req=ss") > polls && Idle(); }, 15000);
    }
    // The settings and commands the device received from request from on.
    QSet<QByteArray> SentSince(qsizetype from) const
    {
        QSet<QByteArray> sent;
        for (qsizetype i = from; i < fake.requests.size(); ++i) {
            const QByteArray &target = fake.requests[i].target;
            if (target.startsWith("/set.cgi") || target.startsWith("/exe.cgi"))
                sent.insert(target);
        }
        return sent;
    }
    // The requests that change the card from request from on, as "METHOD path below the show".
    QStringList WrittenSince(qsizetype from) const
    {
        static const QByteArray show = "/sdcard/shows/Demo/";
        QStringList written;
        for (qsizetype i = from; i < fake.requests.size(); ++i) {
            const FakeDevice::Request &r = fake.requests[i];
            if (r.method == "GET" || r.method == "PROPFIND" || r.method == "HEAD" || r.method == "OPTIONS")
                continue;
            if (!r.target.startsWith("/sdcard/"))
                continue;
            const QByteArray path = r.target.startsWith(show) ? r.target.mid(show.size()) : r.target;
            written << QString::fromLatin1(r.method + ' ' + path);
        }
        return written;
    }

    // Chooses the item in the navigation list as a click does.
    bool Click(const QString &name, const QString &parent)
    {
        NQSourceList *list = window->SourceList();
        const NQSourceListItem::Ptr item = Item(window, name, parent);
        if (!item)
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, list->RowNumberOfItem(item)));
        return true;
    }

    struct {
        bool reachable;
        quint64 version;
    } saved;
    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    EditorWindow *window = nullptr;
};

TEST_F(PageActivationTest, ShowingAPageSendsOnlyWhatItsDeviceShowsOrPlaysAtOnce)
{
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 15000));
    window = EditorWindows().first();
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] {
        return Children(window, "Cues") == TestShow::kCueStacks &&
               Children(window, "Presets") == QStringList({TestShow::kZone});
    }, 15000));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(SentSince(0).isEmpty()) << "opening the show";

    // The table names every item of the list: a page added later is added to it.
    QSet<QString> listed;
    NQSourceList *list = window->SourceList();
    for (int row = 0; row < list->ListCount(); ++row) {
        const NQSourceListItem::Ptr item = list->ItemAtRowNumber(row);
        if (item && item->Level > 0)
            listed.insert(item->Parent.lock()->Name + u'/' + item->Name);
    }
    QSet<QString> tabled;
    for (const ShownPage &page : kShownPages)
        tabled.insert(QString::fromLatin1(page.parent) + u'/' + QString::fromLatin1(page.item));
    tabled.insert(QStringLiteral("Presets/") + QString::fromLatin1(TestShow::kZone)); // opened by "Presets"
    EXPECT_EQ(listed, tabled);

    for (const ShownPage &page : kShownPages) {
        SCOPED_TRACE(Name(page).toStdString());
        const qsizetype from = fake.requests.size();
        const QString item = QString::fromLatin1(page.item);
        if (page.inPage) {
            const QString name = QString::fromLatin1(page.inPage);
            QVEditorPanel *shown = CurrentPage(window);
            if (auto *general = qobject_cast<GeneralEditorPanel *>(shown)) {
                SuperListBox *sections = general->SettingListBox;
                ASSERT_TRUE(waitUntil([&] { return sections->ListCount() == 5; }, 15000));
                int row = -1;
                for (int r = 0; r < sections->ListCount(); ++r)
                    if (sections->Cell(r, 0) == name)
                        row = r;
                ASSERT_GE(row, 0);
                QTest::mouseClick(sections->viewport(), Qt::LeftButton, {}, ListRow(sections, row));
                ASSERT_TRUE(general->mPanel);
            } else if (auto *dmx = qobject_cast<DMXEditorPanel *>(shown)) {
                SuperListBox *views = dmx->UniverseListBox;
                const int row = views->FindRowByNameStartsWith(name);
                ASSERT_GE(row, 0);
                QTest::mouseClick(views->viewport(), Qt::LeftButton, {}, ListRow(views, row));
                ASSERT_EQ(views->selectedRow(), row);
            } else if (auto *status = qobject_cast<StatusEditorPanel *>(shown)) {
                SuperListBox *views = status->SourceListBox;
                const int row = views->FindRowByName(name);
                ASSERT_GE(row, 0);
                QTest::mouseClick(views->viewport(), Qt::LeftButton, {}, ListRow(views, row));
                ASSERT_TRUE(status->EditorPanel->CurrentPanel());
            } else {
                FAIL() << "no page with sections is shown";
            }
        } else {
            ASSERT_TRUE(Click(item, QString::fromLatin1(page.parent)));
            if (item == QLatin1String("Presets")) // its one zone follows by itself
                ASSERT_TRUE(waitUntil([&] {
                    return window->SelectedSourceListItem()->Name == QString::fromLatin1(TestShow::kZone);
                }, 15000));
            else
                ASSERT_EQ(window->SelectedSourceListItem(), Item(window, item, QString::fromLatin1(page.parent)));
            ASSERT_TRUE(CurrentPage(window));
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(SentSince(from), QSet<QByteArray>());
        const QStringList written = WrittenSince(from);
        if (item == QLatin1String("Macros"))
            EXPECT_EQ(written, QStringList({QStringLiteral("MKCOL ") + kMissingFolder}));
        else
            EXPECT_EQ(written, QStringList());
    }
    EXPECT_TRUE(server.Exists(QStringLiteral("shows/Demo/") + kMissingFolder));
}

} // namespace
