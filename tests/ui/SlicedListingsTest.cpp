// A stack's listing handed to the cue page a slice at a time, the window running between two slices,
// leaves the page as the whole listing at once did: the same rows in the same order with the same
// texts, the same reads in the same order, the same count and the same words of the cue that could
// not be read. A window closed between two slices hears nothing more of its listing and sends
// nothing more. On a controller and in an offline project.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>
#include <type_traits>
#include <utility>

#include "DeviceMarker.h"
#include "FakeDevice.h"
#include "LogCapture.h"
#include "PageHostStub.h"
#include "ScriptedUi.h"
#include "SlicedListings.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "controls/ListControlFillerBar.h"
#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "panels/LivePoller.h"
#include "panels/QVResourceListBox.h"

namespace sliced_listings {
namespace {

constexpr int kCues = 30;
// The cue whose read the window refuses, as a device refuses one it cannot read.
constexpr int kRefusedCue = 7;
const QString kStackFolder = QStringLiteral("cues/Act/");

// The stack's cues as their files, numbered 1 to kCues; written from the last, so that the order
// the folder lists them in is no order of their numbers.
bool WriteStack(const QString &showFolder)
{
    if (!QDir().mkpath(showFolder + kStackFolder))
        return false;
    for (int n = kCues; n >= 1; --n) {
        CueResource cue(int64_t(n) * 100);
        cue.name = QStringLiteral("Cue named %1").arg(n);
        QFile file(showFolder + kStackFolder + cue.FileName());
        if (!file.open(QIODevice::WriteOnly) || file.write(cue.StringValue()) != cue.StringValue().size())
            return false;
    }
    return true;
}

// A controller: the fake device, its card Apache's WebDAV.
class Controller {
public:
    static constexpr const char *kName = "Controller";
    bool Start(QString &why)
    {
        if (!server.Start() || !fake.Start()) {
            why = server.ErrorText();
            return false;
        }
        fake.PassSdCardTo(server);
        fake.Script("/get.cgi", QByteArray());
        device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(fake.Address()));
        return WriteStack(server.SdCard() + QStringLiteral("/shows/Demo/"));
    }
    QString ShowPath() const { return QStringLiteral("shows/Demo/"); }
    bool Quiet() const { return device->BusyWebDAVSockets() == 0; }
    // What reached the card, as "METHOD path".
    QStringList Card() const
    {
        QStringList card;
        for (const FakeDevice::Request &r : fake.requests)
            if (r.target.startsWith("/sdcard/"))
                card << QString::fromLatin1(r.method + ' ' + r.target);
        return card;
    }
    void End() { LetDeviceAnswer(*device); }

    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
};

// An offline project's folder.
class Project {
public:
    static constexpr const char *kName = "Project";
    bool Start(QString &why)
    {
        DeviceIdentity identity;
        identity.localFile = QDir(ShowPath());
        identity.online = false;
        device = Brevant::MakeShared(identity);
        if (!WriteStack(ShowPath())) {
            why = QStringLiteral("the stack could not be written");
            return false;
        }
        return true;
    }
    QString ShowPath() const { return dir.path() + QStringLiteral("/Demo/"); }
    bool Quiet() const { return true; }
    QStringList Card() const { return {}; }
    void End() {}

    QTemporaryDir dir;
    std::shared_ptr<Brevant> device;
};

// The page's window as far as its files go: each listing and read goes to the device and is noted,
// in order; the read of the refused cue is refused.
class SlicesHost : public QObject, public PageHostStub {
public:
    SlicesHost(Brevant &device, QString show) : mDevice(device), mShow(std::move(show)) {}
    QString showPath() const override { return mShow; }
    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        asked << "list " + p;
        if (listing)
            listing(l);
        mDevice.GetDirectoryListingFromPath(mShow, p, l, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, RequestReply *l) override
    {
        asked << "read " + r->Path();
        if (r->resID == kRefusedCue * 100)
            FailFileRequestLater(l, RequestOutcome::Refusal(500), r->Path(), QVariant());
        else
            mDevice.RequestLoadResource(mShow, r, l, {});
    }
    QStringList asked;
    // Sees each listing's reply before it goes.
    std::function<void(RequestReply *)> listing;

private:
    Brevant &mDevice;
    QString mShow;
};

// What the page shows and what it asked for once its stack has loaded.
struct Loaded {
    QStringList rows; // each row's number and cells
    QString caption;
    QStringList asked;
    QStringList told;
    // The event loop ran between the listing's first entry and its end: when, not what.
    bool loopRanInTheListing = false;
    bool operator==(const Loaded &other) const
    {
        return rows == other.rows && caption == other.caption && asked == other.asked && told == other.told;
    }
};

void PrintTo(const Loaded &loaded, std::ostream *out)
{
    *out << "rows " << loaded.rows.join(u'|').toStdString() << "; caption " << loaded.caption.toStdString()
         << "; asked " << loaded.asked.join(u',').toStdString() << "; told " << loaded.told.join(u',').toStdString();
}

template <typename Card> class SlicedListingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        QString why;
        ASSERT_TRUE(card.Start(why)) << why.toStdString();
    }
    void TearDown() override
    {
        delete window;
        card.End();
    }

    // The stack's page in a window of its own, its list's folder asked for.
    CuesEditorPanel *Open(SlicesHost &host)
    {
        window = new QWidget;
        window->resize(1024, 768);
        auto *page = new CuesEditorPanel(true, window);
        // The live column's poll is no part of a listing.
        LivePoller::StopAllIn(window);
        page->SetDevice(card.device.get());
        page->SetHost(&host);
        page->data = QStringLiteral("Act");
        page->resize(1024, 768);
        page->Visible(true);
        page->NotifyPanelDidBecomeActive();
        return page;
    }
    static bool Settled(CuesEditorPanel *page)
    {
        QVResourceListBox *list = page->ObjectList();
        if (list->ListingUnderWay() || list->ReadUnderWay() || list->ListCount() != kCues)
            return false;
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->dirty || list->rowData(row)->loading)
                return false;
        return true;
    }
    // The stack loaded into a fresh page with listings handed over in slices of budgetUs.
    Loaded Load(qint64 budgetUs)
    {
        const SlicedListings slices(budgetUs);
        ScriptedUi::Instance().Reset();
        SlicesHost host(*card.device, card.ShowPath());
        Loaded seen;
        bool ended = false;
        bool marked = false;
        QObject context;
        host.listing = [&](RequestReply *reply) {
            reply->entryListed = [&, entry = reply->entryListed](const QString &path, const QDateTime &modified,
                                                                 qint64 size, bool isFolder) {
                if (!std::exchange(marked, true))
                    QMetaObject::invokeMethod(
                        &context, [&] { seen.loopRanInTheListing = !ended; }, Qt::QueuedConnection);
                entry(path, modified, size, isFolder);
            };
            reply->WhenEnded([&] { ended = true; });
        };
        CuesEditorPanel *page = Open(host);
        const bool loaded = waitUntil([&] {
            return Settled(page) && card.Quiet() && !ScriptedUi::Instance().messages.isEmpty();
        });
        EXPECT_TRUE(loaded) << "the stack loaded, " << page->ObjectList()->ListCount() << " rows";
        QVResourceListBox *list = page->ObjectList();
        for (int row = 0; row < list->ListCount(); ++row) {
            QString cells = QString::number(list->rowData(row)->resID);
            for (int column = 0; column < list->ColumnCount(); ++column)
                cells += u'/' + list->Cell(row, column);
            seen.rows << cells;
        }
        seen.caption = page->ListCaption()->Text();
        seen.asked = host.asked;
        for (const platform::MessageDialog &told : ScriptedUi::Instance().messages)
            seen.told << told.message;
        delete std::exchange(window, nullptr);
        return seen;
    }

    Card card;
    QWidget *window = nullptr;
};

struct CardNames {
    template <typename T> static std::string GetName(int) { return T::kName; }
};
using Cards = testing::Types<Controller, Project>;
TYPED_TEST_SUITE(SlicedListingsTest, Cards, CardNames);

TYPED_TEST(SlicedListingsTest, ThePageHasTheRowsReadsCountAndWordsOfTheWholeListing)
{
    const Loaded whole = this->Load(SlicedListings::kWhole);
    const Loaded sliced = this->Load(0);
    EXPECT_EQ(sliced, whole);
    EXPECT_TRUE(sliced.loopRanInTheListing) << "the window ran between two slices";
    EXPECT_FALSE(whole.loopRanInTheListing);

    // And what that is, made by hand: every cue in the order of its number, each read once in that
    // order after the listing, one refused and told once.
    QStringList asked{"list " + kStackFolder};
    for (int n = 1; n <= kCues; ++n)
        asked << QStringLiteral("read %1%2.00.cue").arg(kStackFolder).arg(n);
    EXPECT_EQ(sliced.asked, asked);
    ASSERT_EQ(sliced.rows.size(), kCues);
    for (int n = 1; n <= kCues; ++n) {
        EXPECT_TRUE(sliced.rows[n - 1].startsWith(QStringLiteral("%1/").arg(n * 100)))
            << sliced.rows[n - 1].toStdString();
        if (n != kRefusedCue)
            EXPECT_TRUE(sliced.rows[n - 1].contains(QStringLiteral("Cue named %1/").arg(n)))
                << sliced.rows[n - 1].toStdString();
    }
    EXPECT_EQ(sliced.caption, QStringLiteral("%1 cues (1 could not be read)").arg(kCues));
    EXPECT_EQ(sliced.told, QStringList{QStringLiteral("Cue %1 could not be read.").arg(kRefusedCue)});
}

TYPED_TEST(SlicedListingsTest, AWindowClosedBetweenTwoSlicesHearsAndSendsNothingMore)
{
    constexpr int kHeardBeforeClosing = 10;
    const SlicedListings slices(0);
    LogCapture log;
    log.SetRules(QStringLiteral("brevant.ui.info=true"));
    SlicesHost host(*this->card.device, this->card.ShowPath());
    int heard = 0;
    bool ended = false;
    QPointer<QWidget> window;
    host.listing = [&](RequestReply *reply) {
        reply->entryListed = [&, entry = reply->entryListed](const QString &path, const QDateTime &modified,
                                                             qint64 size, bool isFolder) {
            entry(path, modified, size, isFolder);
            // Closed from the event loop, after this slice and before the next.
            if (++heard == kHeardBeforeClosing)
                QMetaObject::invokeMethod(qApp, [&] { delete window; }, Qt::QueuedConnection);
        };
        reply->WhenEnded([&] { ended = true; });
    };
    CuesEditorPanel *page = this->Open(host);
    window = this->window;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return ended && window.isNull() && this->card.Quiet(); }));
    this->window = nullptr;
    // Anything it would still send goes from the event loop: given the chance, none does.
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, kHeardBeforeClosing);
    EXPECT_EQ(host.asked, QStringList{"list " + kStackFolder}) << "no read after the close";
    EXPECT_FALSE(log.Holds(QStringLiteral("dropped a listed entry"))) << "no entry handed over after the close";
    EXPECT_TRUE(log.Holds(QStringLiteral("dropped the end of the listing of ") + kStackFolder));
    if constexpr (std::is_same_v<TypeParam, Controller>) {
        EXPECT_EQ(this->card.Card(), QStringList{"PROPFIND /sdcard/shows/Demo/cues/Act/"});
    }
}

} // namespace
} // namespace sliced_listings
