// A list that could not be listed says so on its page; a message comes up only over the page the
// user looks at, one for each time it is shown, and once for a folder until it is listed again.
// Two lists of one page, over file requests that nothing carries, shown, left and shown again.
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "PostedCalls.h"
#include "RefusingFileRequests.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "device/ShowFileRequests.h"
#include "panels/FolderListing.h"
#include "panels/QVEditorPanel.h"

namespace {

class NothingCarries : public RefusingFileRequests<ShowFileRequests> {};

class ListingNoticeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        window.resize(300, 200);
        window.show();
        page = new QVEditorPanel(&window);
        for (FolderListing *&listing : listings) {
            listing = new FolderListing(page);
            listing->fileRequests = [this]() -> ShowFileRequests * { return &requests; };
            listing->listingFailed = [this](const RequestOutcome &, const QString &, const QVariant &) { ++failed; };
        }
    }

    // Lists folder with the list and waits for its failure, and whatever it posted.
    [[nodiscard]] bool Fails(FolderListing *listing, const QString &folder)
    {
        const int before = failed;
        listing->List(folder);
        return waitUntil([&] { return failed > before; }) && PostedCallsDone();
    }
    QStringList Told() const
    {
        QStringList told;
        for (const platform::MessageDialog &dialog : ScriptedUi::Instance().messages)
            told << dialog.message;
        return told;
    }

    QWidget window;
    QVEditorPanel *page = nullptr;
    FolderListing *listings[2] = {};
    NothingCarries requests;
    int failed = 0;
};

TEST_F(ListingNoticeTest, OneMessageAVisitOverThePageShownAndOnceAFolder)
{
    page->Visible(true);
    ASSERT_TRUE(Fails(listings[0], "stations/"));
    ASSERT_TRUE(Fails(listings[1], "stations/1/"));
    ASSERT_TRUE(Fails(listings[0], "stations/"));
    EXPECT_EQ(Told(), QStringList{"The folder \"stations/\" could not be listed."}) << "one a visit";
    EXPECT_EQ(ScriptedUi::Instance().messageWindows.value(0), &window);

    // Out of sight: only logged.
    page->Visible(false);
    ASSERT_TRUE(Fails(listings[1], "stations/1/"));
    ASSERT_TRUE(Fails(listings[1], "stations/2/"));
    EXPECT_EQ(Told().size(), 1);

    // Shown again: a folder not told yet is told, one told already is not.
    page->Visible(true);
    ASSERT_TRUE(Fails(listings[0], "stations/"));
    EXPECT_EQ(Told().size(), 1) << "stations/ was told, and has not been listed since";
    ASSERT_TRUE(Fails(listings[1], "stations/2/"));
    ASSERT_TRUE(Fails(listings[1], "stations/1/"));
    EXPECT_EQ(Told(), QStringList({"The folder \"stations/\" could not be listed.",
                                   "The folder \"stations/2/\" could not be listed."}));
}

TEST_F(ListingNoticeTest, AFailureToldWhileThePageIsShownGoesIfThePageIsLeftFirst)
{
    page->Visible(true);
    // Left in the same turn as the failure is told, before its message comes up.
    listings[0]->listingFailed = [this](const RequestOutcome &, const QString &, const QVariant &) {
        ++failed;
        page->Visible(false);
    };
    ASSERT_TRUE(Fails(listings[0], "macros/"));
    EXPECT_TRUE(Told().isEmpty()) << Told().join(", ").toStdString();
}

TEST_F(ListingNoticeTest, AListOnNoPageIsToldAsAnyFailureIs)
{
    QWidget holder(&window);
    auto *listing = new FolderListing(&holder);
    listing->fileRequests = [this]() -> ShowFileRequests * { return &requests; };
    listing->listingFailed = [this](const RequestOutcome &, const QString &, const QVariant &) { ++failed; };
    holder.hide();
    ASSERT_TRUE(Fails(listing, "shows/"));
    EXPECT_EQ(Told(), QStringList{"The folder \"shows/\" could not be listed."});
}

} // namespace
