/*
 * Drives the sound and web file pages inside an editor window over a project folder, and checks
 * the selection caption, refreshing, opening in a browser and adding files by button or drop. Open
 * builds the project, the window and the page in that order; the page's listings and stores pass
 * through the window, which records them and then carries them out. Listings arrive later, so a
 * test waits for its rows with Listed before it finds one with Row and clicks it. The user's
 * answers are queued in the shared ScriptedUi before the click that needs them, and it is reset
 * before each fixture test and each round of a loop.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "EditorWindowTesting.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperSpriteButton.h"
#include "device/QVShowConfig.h"
#include "editors/files/DeviceFilesPanel.h"
#include "panels/QVFileBrowserListBox.h"
#include "panels/UploadFileWindow.h"
#include "platform/ContextualMenu.h"
#include "platform/MenuItem.h"

namespace {

// An editor window that counts the folder listings asked of it.
class ListingCountingWindow : public EditorWindow {
public:
    using EditorWindow::EditorWindow;
    // Runs on from the window's creation, so a test notes the value before the step it checks and
    // compares the difference.
    int listings = 0;
    // Paths in the order asked for and spelled as the caller gave them. An entry means that a
    // store was requested, not that it succeeded.
    QStringList stores;
    void GetDirectoryListingFromPath(const QString &path, RequestReply *listener) override
    {
        // Counted before the request is passed on, so the page works as it would with a plain
        // EditorWindow.
        ++listings;
        EditorWindow::GetDirectoryListingFromPath(path, listener);
    }
    void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                          RequestReply *listener) override
    {
        stores << path;
        EditorWindow::RequestStoreFile(path, data, onExisting, listener);
    }
};

class DeviceFilesPagesTest : public testing::Test {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        // The page goes before the window it has as host. Both are QPointers, so when a test has
        // deleted them itself they are null here and the delete does nothing.
        delete page.data();
        delete window.data();
        // Objects handed to deleteLater are destroyed now instead of living on into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Without a device the page gets the project's own. With another one, listings still come from
    // the project's folder through the window, while the browser address comes from the device
    // given.
    template <class Page> Page *Open(const QStringList &files, std::shared_ptr<Brevant> device = nullptr)
    {
        project = std::make_unique<EditorWindowTesting::Project>(files);
        window = new ListingCountingWindow(project->device, project->ShowPath(),
                                           std::make_shared<QVShowConfig>(project->device.get(), project->ShowPath()));
        pageDevice = device ? device : project->device;
        auto *opened = new Page;
        page = opened;
        opened->SetHost(window);
        opened->SetDevice(pageDevice.get());
        opened->Visible(true);
        // Activation comes last, once the page has a host to ask and a device.
        opened->NotifyPanelDidBecomeActive();
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The rows
        // may still be on their way after this, which is why tests go on to call Listed.
        EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
        return opened;
    }
    // Waits up to five seconds for exactly this many rows. If the count is already right it
    // returns at once, so it cannot show that a second listing has ended.
    bool Listed(DeviceFilesPanel *files, int rows)
    {
        return waitUntil([&] { return files->ObjectList->ListCount() == rows; }, 5000);
    }
    // Finds the first row whose first column is exactly the name. The -1 for a missing name is no
    // row for Click: it would press half a row above the first one.
    static int Row(DeviceFilesPanel *files, const QString &name)
    {
        for (int row = 0; row < files->ObjectList->ListCount(); ++row)
            if (files->ObjectList->Cell(row, 0) == name)
                return row;
        return -1;
    }
    static void Click(DeviceFilesPanel *files, int row)
    {
        QVFileBrowserListBox *list = files->ObjectList;
        // Aims 40 pixels into the first column at the middle of the row, in viewport coordinates
        // that include the heading. With rows 20 pixels high, row 2 is pressed 50 pixels below the
        // heading. The row need not exist, which lets a test click the empty area.
        const QPoint at(list->ColumnLeft(0) + 40,
                        list->HeadingHeight() + row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Chooses "Open in Browser" as a contextual click would offer it.
    static bool OpenInBrowser(WebEditorPanel *web, bool *enabled = nullptr)
    {
        platform::ContextualMenu menu;
        EXPECT_TRUE(web->ObjectList->ConstructContextualMenu(menu, 10, 10));
        EXPECT_EQ(menu.Count(), 1);
        EXPECT_EQ(menu.At(0).text, "Open in Browser");
        if (enabled)
            *enabled = menu.At(0).enabled;
        // The result says that the list recognised the item, not that a page opened: it is true
        // even for a disabled item, and OpenedUrls tells the rest.
        return web->ObjectList->ContextualMenuAction(menu.At(0));
    }
    static QStringList OpenedUrls()
    {
        // Covers everything since the last Reset, in order, so the addresses of several choices in
        // one test add up.
        QStringList urls;
        for (const ScriptedUi::Call &call : ScriptedUi::Instance().calls)
            if (call.kind == "url")
                urls << call.text;
        return urls;
    }

    std::unique_ptr<EditorWindowTesting::Project> project;
    // Kept here because SetDevice receives a bare pointer, so something has to own the device
    // while the page uses it.
    std::shared_ptr<Brevant> pageDevice;
    QPointer<ListingCountingWindow> window;
    QPointer<DeviceFilesPanel> page;
};

TEST_F(DeviceFilesPagesTest, CaptionShowsTheSelectedPathOrNoSelection)
{
    // The trailing slash makes "loops" a folder rather than a file.
    SoundsEditorPanel *sounds = Open<SoundsEditorPanel>({"audio/bell.wav", "audio/loops/"});
    EXPECT_EQ(sounds->TitleLabel->text(), "Sound Files");
    EXPECT_EQ(sounds->ListCaption->Text(), "no selection");
    EXPECT_FALSE(sounds->DeleteButton->isEnabled());
    ASSERT_TRUE(Listed(sounds, 2));
    EXPECT_EQ(sounds->ListCaption->Text(), "no selection");
    Click(sounds, Row(sounds, "bell.wav"));
    EXPECT_EQ(sounds->ListCaption->Text(), "/show/audio/bell.wav");
    EXPECT_TRUE(sounds->DeleteButton->isEnabled());
    Click(sounds, Row(sounds, "loops"));
    EXPECT_EQ(sounds->ListCaption->Text(), "/show/audio/loops/");
    // A click below the last row selects nothing.
    const int below = sounds->ObjectList->ListCount();
    // The row after the last must lie wholly inside the view for the click to land on empty list.
    // With two rows, three rows and the heading have to fit.
    ASSERT_LT(sounds->ObjectList->HeadingHeight() + (below + 1) * sounds->ObjectList->DefaultRowHeight(),
              sounds->ObjectList->viewport()->height());
    Click(sounds, below);
    EXPECT_EQ(sounds->ListCaption->Text(), "no selection");
    EXPECT_FALSE(sounds->DeleteButton->isEnabled());
}

TEST_F(DeviceFilesPagesTest, ResumingListsNothingAndRefreshKeepsTheRowsAndSelection)
{
    SoundsEditorPanel *sounds = Open<SoundsEditorPanel>({"audio/bell.wav", "audio/horn.wav"});
    ASSERT_TRUE(Listed(sounds, 2));
    Click(sounds, Row(sounds, "horn.wav"));
    // Taken once the rows are there, so the first listing is already counted.
    const int listingsBefore = window->listings;
    EXPECT_TRUE(sounds->NotifyPanelWillBeSuspended()) << "kept while other pages show";
    // Written behind the page's back: the list must stay at two rows after resuming and reach
    // three only after Refresh.
    project->Write("audio/gong.wav", "x");
    sounds->NotifyPanelDidResume();
    // A listing that resuming had put off to the event loop would have been asked for by now.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(window->listings, listingsBefore);
    EXPECT_EQ(sounds->ObjectList->ListCount(), 2);
    EXPECT_EQ(sounds->ListCaption->Text(), "/show/audio/horn.wav");

    const std::optional<platform::MenuItem> extras = sounds->SettingsButton->BuildMenu();
    ASSERT_TRUE(extras);
    EXPECT_EQ(extras->text, "Extras");
    // "Refresh" chosen from the menu a click on the settings button opens below it.
    ScriptedUi &ui = ScriptedUi::Instance();
    // Created before the click so that the end of the listing cannot be missed.
    QSignalSpy ended(sounds->ObjectList, &QVFileBrowserListBox::DirectoryUpdated);
    // Answer 0 picks the first entry. It must be queued beforehand, as the menu is answered during
    // the click itself.
    ui.popupAnswers.enqueue(0);
    QTest::mouseClick(sounds->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(ui.popupAnswers.isEmpty()) << "the menu opened";
    ASSERT_EQ(ui.popups.size(), 1);
    // The menu hangs from the button's lower left corner in screen coordinates, wherever on the
    // button the click fell.
    EXPECT_EQ(ui.popups[0].position, sounds->SettingsButton->mapToGlobal(QPoint(0, sounds->SettingsButton->height())));
    ASSERT_EQ(ui.popups[0].entries.size(), 1);
    EXPECT_EQ(ui.popups[0].entries[0].text, "Refresh");
    EXPECT_TRUE(ui.popups[0].entries[0].enabled);
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, 5000));
    // The row is looked up again because gong.wav may have moved it: the selection has to follow
    // the name, not the row number.
    EXPECT_TRUE(sounds->ObjectList->Selected(Row(sounds, "horn.wav"))) << "the rows were not cleared first";
    EXPECT_EQ(sounds->ObjectList->ListCount(), 3);
    EXPECT_EQ(window->listings, listingsBefore + 1);
    EXPECT_EQ(sounds->ListCaption->Text(), "/show/audio/horn.wav");
    EXPECT_TRUE(sounds->DeleteButton->isEnabled());
}

TEST_F(DeviceFilesPagesTest, OpenInBrowserOpensTheDevicesAddressWithEachPartEncoded)
{
    DeviceIdentity identity;
    // The port is part of the address and has to come through into the opened URL.
    identity.ipAddress = "127.0.0.1:8080";
    auto device = Brevant::MakeShared(identity);
    WebEditorPanel *web =
        Open<WebEditorPanel>({"web/index.html", "web/images/logo.png", "web/my page.html", "web/a#b?c%d.html"}, device);
    EXPECT_EQ(web->TitleLabel->text(), "Web Assets");
    // Four files make four rows, as logo.png is represented by its folder "images".
    ASSERT_TRUE(Listed(web, 4));
    bool enabled = true;
    EXPECT_TRUE(OpenInBrowser(web, &enabled));
    EXPECT_FALSE(enabled) << "no row selected";
    EXPECT_TRUE(OpenedUrls().isEmpty());

    Click(web, Row(web, "index.html"));
    EXPECT_TRUE(OpenInBrowser(web, &enabled));
    EXPECT_TRUE(enabled);
    Click(web, Row(web, "images"));
    EXPECT_TRUE(OpenInBrowser(web));
    Click(web, Row(web, "my page.html"));
    EXPECT_TRUE(OpenInBrowser(web));
    Click(web, Row(web, "a#b?c%d.html"));
    EXPECT_TRUE(OpenInBrowser(web));
    // The leading "web/" is dropped and a folder keeps its final slash. Left as they are, "#"
    // would start a fragment and "?" a query, so the browser would ask for just "/a"; hence %23
    // and %3F, and %25 for the percent sign itself.
    EXPECT_EQ(OpenedUrls(), QStringList({"http://127.0.0.1:8080/index.html", "http://127.0.0.1:8080/images/",
                                         "http://127.0.0.1:8080/my page.html", // as the browser shows it
                                         "http://127.0.0.1:8080/a%23b%3Fc%25d.html"}));
    // Another tag is not this page's.
    EXPECT_FALSE(web->ObjectList->ContextualMenuAction({QStringLiteral("Other"), 7}));
}

TEST(DeviceFilesUrls, ASubFolderFileKeepsItsSlashesAndAPortlessAddressStaysPortless)
{
    EXPECT_EQ(WebEditorPanel::BrowserUrl("10.0.0.7", "web/images/logo.png"), "http://10.0.0.7/images/logo.png");
    EXPECT_EQ(WebEditorPanel::BrowserUrl("10.0.0.7:81", "web/images/"), "http://10.0.0.7:81/images/");
    // This is the encoded text, so a space reads %20, in the folder part as well as in the file
    // name, while the slashes between parts stay.
    EXPECT_EQ(WebEditorPanel::BrowserUrl("10.0.0.7", "web/a b/c d.png"), "http://10.0.0.7/a%20b/c%20d.png");
}

TEST_F(DeviceFilesPagesTest, OfflineOpenInBrowserBeepsOnceAndOpensNothing)
{
    // No device is passed, so the page uses the project's, which is offline and gives the browser
    // nothing to open.
    WebEditorPanel *web = Open<WebEditorPanel>({"web/index.html"});
    ASSERT_TRUE(Listed(web, 1));
    Click(web, 0);
    bool enabled = false;
    EXPECT_TRUE(OpenInBrowser(web, &enabled));
    EXPECT_TRUE(enabled) << "only the selection counts";
    // The item stays enabled offline, so the beep is what tells the user that the choice had no
    // effect.
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
    EXPECT_TRUE(OpenedUrls().isEmpty());
}

// The question before a file of a listed name is replaced: the same on both pages, whether the file
// comes through "+" or a drop. The question stays up while the page's listing comes back.
TEST_F(DeviceFilesPagesTest, AFileOfAListedNameIsReplacedOnlyWhenTheUserSaysSo)
{
    // The pages are opened through functions, not in advance, because each round needs a fresh
    // project with its original files.
    const struct {
        const char *page;
        std::function<DeviceFilesPanel *()> open;
        QString folder;
        QString name;
    } pages[] = {
        {"Sounds",
         [this] { return Open<SoundsEditorPanel>({"audio/bell.wav", "audio/horn.wav"}); },
         "audio/", "bell.wav"},
        {"Web Pages",
         [this] { return Open<WebEditorPanel>({"web/index.html", "web/logo.png"}); }, "web/", "index.html"},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const auto &p : pages) {
        // Two pages, two ways in and two answers make eight rounds, each with its own project,
        // window and page.
        for (const bool drop : {false, true}) {
            for (const bool replace : {false, true}) {
                SCOPED_TRACE(std::string(p.page) + (drop ? " drop" : " +") + (replace ? " Replace" : " Cancel"));
                ui.Reset();
                DeviceFilesPanel *files = p.open();
                ASSERT_TRUE(Listed(files, 2));
                int uploads = 0;
                // Counts the upload windows and has them close without delay once they finish, so
                // the round does not wait on them.
                files->ObjectList->UploadWindowMade = [&](UploadFileWindow *upload) {
                    ++uploads;
                    upload->closeDelayMs = 0;
                };
                QTemporaryDir local;
                const QString chosen = local.filePath(p.name);
                {
                    // The block closes the file, so "new" is on disk before the page reads it. The
                    // copy in the project holds "x", which tells the two apart.
                    QFile file(chosen);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write("new");
                }
                // Another client adds a file, and the page lists its folder while the question is up.
                ui.whileMessageOpen = [&] {
                    ui.whileMessageOpen = nullptr;
                    project->Write(p.folder + "late.txt", "x");
                    // Extras > Refresh.
                    ui.popupAnswers.enqueue(0);
                    QTest::mouseClick(files->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
                    // The wait lets the listing finish while the question is still open; the third
                    // row is late.txt.
                    EXPECT_TRUE(Listed(files, 3));
                };
                // Queued before the file is offered, since the question is answered as soon as it
                // comes up.
                ui.messageAnswers.enqueue(replace ? platform::MessageAnswer::Action : platform::MessageAnswer::Cancel);
                if (drop) {
                    UiTesting::DropFiles(files->ObjectList->viewport(), {chosen});
                } else {
                    ui.fileAnswers.enqueue(chosen);
                    QTest::mouseClick(files->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
                }
                ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
                EXPECT_EQ(ui.LastMessage(), "A file with the name '" + p.name
                                                + "' already exists in this location.  Do you want to replace it?");
                EXPECT_EQ(ui.messages.last().actionText, "Replace");
                EXPECT_EQ(ui.messages.last().cancelText, "Cancel");
                EXPECT_EQ(files->ObjectList->ListCount(), 3) << "the listing came while the question was up";
                QFile stored(project->dir.filePath(p.folder + p.name));
                if (replace) {
                    // The store ends some time after the answer, so the file is read again until
                    // it holds the new bytes. It is closed first because open fails on a QFile
                    // that is already open.
                    ASSERT_TRUE(waitUntil([&] {
                        stored.close();
                        return stored.open(QIODevice::ReadOnly) && stored.readAll() == "new";
                    }));
                } else {
                    // The answer is taken before the handler returns: nothing can follow it.
                    EXPECT_TRUE(PostedCallsDone());
                    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
                    EXPECT_EQ(stored.readAll(), "x");
                    EXPECT_TRUE(window->stores.isEmpty());
                    EXPECT_EQ(uploads, 0);
                }
                // Only a drop brings up an upload window, and only once the user has agreed; "+"
                // stores without one.
                EXPECT_EQ(uploads, drop && replace ? 1 : 0);
                // A drop's files go through the window as "+"'s does.
                const QString storedPath = (drop ? QString() : QStringLiteral("/")) + p.folder + p.name;
                // The two ways in spell the path differently: "/audio/bell.wav" from "+" and
                // "audio/bell.wav" from a drop. After Cancel the list must be empty.
                EXPECT_EQ(window->stores, replace ? QStringList{storedPath} : QStringList());
                // A modal upload window has to be gone before the page under it is deleted.
                ASSERT_TRUE(waitUntil([&] { return !QApplication::activeModalWidget(); }));
                // The same order as TearDown, done here because Open replaces the project and
                // overwrites both pointers without deleting what they point to.
                delete page.data();
                delete window.data();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    // A name nobody lists goes without a question.
    ui.Reset();
    DeviceFilesPanel *sounds = Open<SoundsEditorPanel>({"audio/bell.wav"});
    ASSERT_TRUE(Listed(sounds, 1));
    QTemporaryDir local;
    QFile fresh(local.filePath("gong.wav"));
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    fresh.write("g");
    fresh.close();
    ui.fileAnswers.enqueue(fresh.fileName());
    QTest::mouseClick(sounds->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    // The second row comes without a Refresh: the page lists its folder again after adding a file.
    ASSERT_TRUE(Listed(sounds, 2));
    EXPECT_EQ(ui.CountOf("message"), 0);
}

// A file named with a letter beyond U+00FF is refused on both pages, through "+" and by a drop alike,
// naming the letter, before anything is stored: its name would reach the card in two encodings.
TEST_F(DeviceFilesPagesTest, AFileNamedBeyondLatin1IsRefusedOnEveryPageAndEveryWayIn)
{
    // The name mixes a letter that is allowed, U+00E9, with one that is not, U+20AC, so the
    // refusal has to pick out the second.
    const QString name = QString::fromUtf8("n\u00e9\u20ac.html");
    const QString refusal = QString::fromUtf8("\"n\u00e9\u20ac.html\" holds \"\u20ac\" (U+20AC): names on a Brevant "
                                              "hold letters up to \"\u00ff\" (U+00FF).");
    const struct {
        const char *page;
        std::function<DeviceFilesPanel *()> open;
        QString folder;
        QString listed; // the one file the page's folder holds
    } pages[] = {
        {"Sounds", [this] { return Open<SoundsEditorPanel>({"audio/bell.wav"}); }, "audio/", "bell.wav"},
        {"Web Pages", [this] { return Open<WebEditorPanel>({"web/index.html"}); }, "web/", "index.html"},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const auto &p : pages) {
        for (const bool drop : {false, true}) {
            SCOPED_TRACE(std::string(p.page) + (drop ? " drop" : " +"));
            ui.Reset();
            DeviceFilesPanel *files = p.open();
            ASSERT_TRUE(Listed(files, 1));
            // Stays null as long as no upload window is made, which is what the "+" branch checks.
            QPointer<UploadFileWindow> upload;
            files->ObjectList->UploadWindowMade = [&](UploadFileWindow *made) { upload = made; };
            QTemporaryDir local;
            const QString chosen = local.filePath(name);
            {
                QFile file(chosen);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("page");
            }
            if (drop) {
                UiTesting::DropFiles(files->ObjectList->viewport(), {chosen});
                // The upload window says why, and stays until it is closed.
                ASSERT_TRUE(waitUntil([&] { return upload && upload->isVisible(); }));
                EXPECT_EQ(upload->ProgressLabel()->text(), refusal);
                // The window stays up after a refusal, so the test closes it as the user would.
                upload->reject();
            } else {
                ui.fileAnswers.enqueue(chosen);
                QTest::mouseClick(files->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
                // Checked straight after the click without waiting: with "+" the refusal is told
                // before the click returns.
                ASSERT_EQ(ui.CountOf("message"), 1);
                EXPECT_EQ(ui.LastMessage(), "The file \"" + name + "\" was not added.");
                EXPECT_EQ(ui.messages.last().explanation, refusal);
                EXPECT_FALSE(upload);
            }
            // A store left for the event loop would have run by now and would show in the checks
            // below.
            EXPECT_TRUE(PostedCallsDone());
            EXPECT_TRUE(window->stores.isEmpty());
            // The folder itself is checked as well as the window's record, so a file written by
            // another route would be noticed too.
            EXPECT_EQ(QDir(project->dir.filePath(p.folder)).entryList(QDir::Files), QStringList{p.listed});
            delete page.data();
            delete window.data();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The browser asks the device for a web file by the escapes the card's own requests use: one for
// each letter up to U+00FF, never a second encoding beside the first.
TEST(DeviceFilesUrls, ALatin1NameIsEscapedAsTheCardsRequestsEscapeIt)
{
    // The letter U+00E9 becomes the single byte %E9, in the folder and in the file name alike; its
    // UTF-8 form would be %C3%A9.
    EXPECT_EQ(WebEditorPanel::BrowserUrl("10.0.0.7", QString::fromUtf8("web/caf\u00e9/n\u00e9.html")),
              "http://10.0.0.7/caf%E9/n%E9.html");
}

} // namespace
