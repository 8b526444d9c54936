/*
 * Drives the file list widget through listing, opening, deleting, dropping and adding, and checks
 * its rows, the questions it asks, the requests it sends and the files that result. Browser joins
 * the widget to a ShowFilesProbe, whose log the tests compare with the requests they expect. The
 * same Browser runs on a local project folder, on a WebDAV server and on a fake device that passes
 * its card to such a server. Dialogs are answered by the shared ScriptedUi, so an answer has to be
 * queued before the action that asks for it. Replies arrive through the event loop, so a test
 * waits for a signal, a row or a file before it looks at the outcome.
 */
#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

#include "IdentitySetup.h"
#include "EditorWindowTesting.h"

#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "ShowFilesProbe.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "device/Brevant.h"
#include "panels/DeviceLink.h"
#include "panels/QVFileBrowserListBox.h"
#include "panels/UploadFileWindow.h"

namespace {

// Makes the missing folders first, because QFile creates a file but not the folders above it. An
// existing file is emptied and rewritten. A failed ASSERT_TRUE leaves this helper alone; the
// calling test runs on, marked as failed.
void WriteLocal(const QString &file, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A browser of a show's folder with its owner, on an offline project or a WebDAV server.
class Browser {
public:
    // files is declared before mDevice and so is built from device before the pointer is moved
    // away. With mDevice declared first, files would be given an empty pointer.
    Browser(std::shared_ptr<Brevant> device, const QString &showPath, const QString &root)
        : files(device, showPath), mDevice(std::move(device))
    {
        // The root path, the device and the request object are in place before the first
        // RefreshListing, which depends on them.
        list.path = root;
        list.device(DeviceLink(mDevice.get()));
        list.fileRequests(&files);
        list.resize(600, 400);
        list.show();
        // The upload window closes as soon as it is done.
        list.UploadWindowMade = [](UploadFileWindow *window) { window->closeDelayMs = 0; };
    }

    // Lists folder, or the root when it is empty, and waits until the list reports an update;
    // false when none came in time. The spy exists before the request, so a reply that comes at
    // once is not missed. It does not look at which folder was updated, so other listings should
    // have ended before the call.
    [[nodiscard]] bool Refresh(const QString &folder = {})
    {
        QSignalSpy ended(&list, &QVFileBrowserListBox::DirectoryUpdated);
        list.RefreshListing(folder.isEmpty() ? list.path : folder, -1);
        return waitUntil([&] { return !ended.isEmpty(); }, 5000);
    }
    // Opens a folder's row, which requests that folder's listing, and waits for it as Refresh
    // does. The folder must be listed already: Row gives -1 for an unknown name.
    [[nodiscard]] bool Expand(const QString &name)
    {
        QSignalSpy ended(&list, &QVFileBrowserListBox::DirectoryUpdated);
        list.SetExpanded(Row(name), true);
        return waitUntil([&] { return !ended.isEmpty(); }, 5000);
    }
    // Each row's name, indented by two spaces a level, folders ending with "/".
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < list.ListCount(); ++row)
            names << QString(list.RowIndent(row) * 2, ' ') + list.Cell(row, 0) + (list.RowIsFolder(row) ? "/" : "");
        return names;
    }
    // Finds the first row whose shown name matches exactly, letter case included, or gives -1.
    // Names carry no folder here, so a name used in two open folders finds the upper row.
    int Row(const QString &name) const
    {
        for (int row = 0; row < list.ListCount(); ++row) {
            if (list.Cell(row, 0) == name)
                return row;
        }
        return -1;
    }
    // A point inside the name column at half the row's height, in viewport coordinates. In a list
    // that is not scrolled, row 2 lies two and a half row heights below the heading. Rows past the
    // last one work too, which is how the tests aim at the empty space under the list.
    QPoint At(int row) const
    {
        return QPoint(list.ColumnLeft(0) + 40, list.HeadingHeight()
                                                   + (row - list.ScrollPosition()) * list.DefaultRowHeight()
                                                   + list.DefaultRowHeight() / 2);
    }
    // Sends the enter before the move, the order in which Qt delivers a real drag. The events hold
    // a pointer to data and not a copy, so the caller keeps it alive.
    void DragOver(const QPoint &at, QMimeData &data)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &enter);
        QDragMoveEvent over(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &over);
    }
    void Drop(const QPoint &at, QMimeData &data)
    {
        // The drop follows a drag over the same point, so the list has chosen its target row
        // before the drop arrives, as with a real mouse.
        DragOver(at, data);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &drop);
    }

    // Declared before list and so destroyed after it: the pointer given to fileRequests stays
    // valid for the list's whole life.
    ShowFilesProbe files;
    QVFileBrowserListBox list;

private:
    // The list was given its device through a raw pointer; this shares the ownership of it.
    std::shared_ptr<Brevant> mDevice;
};

class FileBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ScriptedUi is one object for the whole program, so answers, messages and modifiers left
        // by an earlier test have to be cleared first.
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(project.isValid());
        // Ends with a slash because the tests form paths by plain joining, such as show +
        // "audio/b.wav".
        show = project.path() + "/";
        // The sizes matter to the cell test: 1500, 10 and 1 bytes. The names mix upper and lower
        // case to show that sorting ignores it.
        WriteLocal(show + "audio/b.wav", QByteArray(1500, 'b'));
        WriteLocal(show + "audio/A.mp3", "0123456789");
        WriteLocal(show + "audio/notes.txt", "n");
        WriteLocal(show + "audio/loops/x.wav", "x");
        device = Brevant::MakeShared(); // no address: an offline project
        browser = std::make_unique<Browser>(device, show, "audio/");
    }
    void TearDown() override
    {
        // The browser is destroyed inside CloseWindows and before the final Reset, while the
        // project folder and the device still exist.
        ScriptedUi::Instance().CloseWindows([this] { browser.reset(); });
        ScriptedUi::Instance().Reset();
    }
    QVFileBrowserListBox &List() { return browser->list; }

    QTemporaryDir project;
    QString show;
    std::shared_ptr<Brevant> device;
    std::unique_ptr<Browser> browser;
};

TEST_F(FileBrowserTest, ARefreshListsTheRootByNameAndSweepsOnlyThatFolder)
{
    ASSERT_TRUE(browser->Refresh());
    EXPECT_EQ(browser->Names(), QStringList({"A.mp3", "b.wav", "loops/", "notes.txt"}));
    EXPECT_EQ(List().rowData(browser->Row("loops"))->path, "audio/loops/");
    // A single request: what is in loops is not asked for until its row is opened.
    EXPECT_EQ(browser->files.log, QStringList{"list audio/"});

    ASSERT_TRUE(browser->Expand("loops"));
    EXPECT_EQ(browser->Names(), QStringList({"A.mp3", "b.wav", "loops/", "  x.wav", "notes.txt"}));
    const auto child = List().rowData(browser->Row("x.wav"));
    EXPECT_EQ(child->path, "audio/loops/x.wav");
    EXPECT_EQ(child->indentLevel, 1);
    EXPECT_EQ(browser->files.log.last(), "list audio/loops/");

    // Gone from the root: its row goes; the rows of the open folder are not the root's to sweep.
    QFile::remove(show + "audio/notes.txt");
    // This file goes as well, yet its row is expected to stay, because the refresh below lists
    // audio/ and not audio/loops/.
    QFile::remove(show + "audio/loops/x.wav");
    ASSERT_TRUE(browser->Refresh());
    EXPECT_EQ(browser->Names(), QStringList({"A.mp3", "b.wav", "loops/", "  x.wav"}));

    // A folder that went is closed, so its rows go with it.
    QDir(show + "audio/loops").removeRecursively();
    ASSERT_TRUE(browser->Refresh());
    EXPECT_EQ(browser->Names(), QStringList({"A.mp3", "b.wav"}));

    // Closing a folder row takes its rows and asks for nothing.
    WriteLocal(show + "audio/more/y.wav", "y");
    ASSERT_TRUE(browser->Refresh());
    ASSERT_TRUE(browser->Expand("more"));
    EXPECT_EQ(browser->Names(), QStringList({"A.mp3", "b.wav", "more/", "  y.wav"}));
    // Remembered so that the check after closing the row can show that no further request was
    // made.
    const qsizetype asked = browser->files.log.size();
    List().SetExpanded(browser->Row("more"), false);
    EXPECT_EQ(browser->Names(), QStringList({"A.mp3", "b.wav", "more/"}));
    EXPECT_EQ(browser->files.log.size(), asked);
}

TEST_F(FileBrowserTest, CellsShowNameSizeKindAndDate)
{
    ASSERT_TRUE(browser->Refresh());
    struct Expected {
        const char *name, *size, *kind;
    };
    // Columns 1 and 2 hold size and kind. Sizes count in thousands, so 1500 bytes read 1.5KB;
    // below that the plain number is shown, with "bytes" even for 1. A folder has a dash in place
    // of a size.
    for (const Expected &e : {Expected{"b.wav", "1.5KB", "WAV Audio"}, Expected{"A.mp3", "10 bytes", "MP3 Audio"},
                              Expected{"notes.txt", "1 bytes", "Plain Text"}, Expected{"loops", "-", "Folder"}}) {
        const int row = browser->Row(e.name);
        ASSERT_GE(row, 0) << e.name;
        EXPECT_EQ(List().Cell(row, 1), e.size) << e.name;
        EXPECT_EQ(List().Cell(row, 2), e.kind) << e.name;
    }
    const int row = browser->Row("b.wav");
    // The expected text is built from the file's own time and the system locale, so the test holds
    // whatever the machine's date format is.
    const QDateTime when = QFileInfo(show + "audio/b.wav").lastModified();
    const QLocale locale = QLocale::system();
    EXPECT_EQ(List().Cell(row, 3), locale.toString(when.date(), QLocale::ShortFormat) + " "
                                       + locale.toString(when.time(), QLocale::ShortFormat));
    // The listing of a folder reports the folder itself without a date: its row's date goes blank.
    EXPECT_FALSE(List().Cell(browser->Row("loops"), 3).isEmpty());
    ASSERT_TRUE(browser->Expand("loops"));
    EXPECT_EQ(List().Cell(browser->Row("loops"), 3), "");
}

TEST_F(FileBrowserTest, TheWidestSizeFitsItsColumnAtTheWindowsDefaultSize)
{
    // The page's list is 596 pixels wide in a window of the default size.
    List().resize(596, 300);
    QFont font = List().font();
    // QFont gives a pixel size of -1 when the font was set in points, and the measurement then
    // uses 12 pixels instead.
    if (font.pixelSize() <= 0)
        font.setPixelSize(12);
    const QFontMetrics metrics(font);
    for (const char *size : {"999 bytes", "999.9KB", "999.9MB", "999.9GB"}) {
        // A cell keeps a margin on both sides of its text, hence twice the margin plus the width
        // of the text.
        EXPECT_LE(2 * platform::ListBox::TextMargin + metrics.horizontalAdvance(size), List().ColumnWidth(1)) << size;
    }
}

TEST_F(FileBrowserTest, DeleteAsksWithTheEntrysKindAndName)
{
    ASSERT_TRUE(browser->Refresh());
    struct Case {
        const char *name;
        const char *message;
    };
    for (const Case &c : {Case{"loops", "Do you want to delete the directory \"loops\"?"},
                          Case{"b.wav", "Do you want to delete the file \"b.wav\"?"}}) {
        // Cleared for each case, so that the message counted and read below is the one this case
        // caused.
        ScriptedUi::Instance().Reset();
        // The last case leaves b.wav selected, and the confirmed delete further down relies on
        // that selection.
        List().setSelectedRow(browser->Row(c.name));
        QTest::keyClick(&List(), Qt::Key_Backspace); // unanswered: Cancel
        ASSERT_EQ(ScriptedUi::Instance().messages.size(), 1) << c.name;
        const platform::MessageDialog &asked = ScriptedUi::Instance().messages[0];
        EXPECT_EQ(asked.message, c.message);
        EXPECT_EQ(asked.explanation, "This operation cannot be undone.");
        EXPECT_EQ(asked.actionText, "Delete");
        EXPECT_FALSE(asked.cancelText.isEmpty());
        EXPECT_EQ(asked.icon, platform::MessageDialog::Icon::Stop);
    }
    EXPECT_EQ(browser->files.log, QStringList{"list audio/"}) << "cancel deletes nothing";
    EXPECT_TRUE(QFile::exists(show + "audio/b.wav"));

    // Delete: the row stays until the listing after the acknowledgement no longer has it.
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::keyClick(&List(), Qt::Key_Backspace);
    // The file is gone as soon as the key press returns, while its row is still there: rows follow
    // listings and not the delete request itself.
    EXPECT_FALSE(QFile::exists(show + "audio/b.wav"));
    EXPECT_GE(browser->Row("b.wav"), 0);
    ASSERT_TRUE(waitUntil([&] { return browser->Row("b.wav") < 0; }));
    // Skips the first listing. The delete is followed by a listing of the folder that held the
    // file.
    EXPECT_EQ(browser->files.log.mid(1), QStringList({"delete audio/b.wav", "list audio/"}));
    EXPECT_EQ(browser->Names(), QStringList({"A.mp3", "loops/", "notes.txt"}));

    // Nothing selected: nothing asked.
    ScriptedUi::Instance().Reset();
    List().setSelectedRow(-1);
    QTest::keyClick(&List(), Qt::Key_Backspace);
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty());
}

TEST_F(FileBrowserTest, OptionDeletesWithoutAskingAndAFolderGoesWhole)
{
    ASSERT_TRUE(browser->Refresh());
    // The folder is opened first, so the test also shows that the row of x.wav goes together with
    // its folder.
    ASSERT_TRUE(browser->Expand("loops"));
    // The key held down is reported by ScriptedUi; the keyClick below carries no modifier of its
    // own.
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    List().setSelectedRow(browser->Row("loops"));
    QTest::keyClick(&List(), Qt::Key_Backspace);
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return browser->Row("loops") < 0; }));
    EXPECT_FALSE(QFileInfo::exists(show + "audio/loops"));
    EXPECT_EQ(browser->Names(), QStringList({"A.mp3", "b.wav", "notes.txt"}));
}

TEST_F(FileBrowserTest, OnlyBackspaceDeletes)
{
    ASSERT_TRUE(browser->Refresh());
    List().setSelectedRow(browser->Row("notes.txt"));
    List().setFocus();
    // The forward delete key must do nothing. Backspace on the same selection then asks, which
    // shows that the row could have been deleted.
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << "forward delete";
    QTest::keyClick(&List(), Qt::Key_Backspace);
    ASSERT_EQ(ScriptedUi::Instance().messages.size(), 1);
    EXPECT_EQ(ScriptedUi::Instance().messages[0].message, "Do you want to delete the file \"notes.txt\"?");
}

TEST_F(FileBrowserTest, TheCaptionNamesTheSelectedRowUnderShow)
{
    // The signal is overloaded, so qOverload picks the form that carries the caption text.
    QSignalSpy captions(&List(), qOverload<const QString &>(&QVFileBrowserListBox::UpdateListCaption));
    ASSERT_TRUE(browser->Refresh());
    ASSERT_FALSE(captions.isEmpty());
    // Nothing is selected yet, so the caption is empty.
    EXPECT_EQ(captions.last().at(0).toString(), "");
    ASSERT_TRUE(browser->Expand("loops"));
    const int row = browser->Row("x.wav");
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, browser->At(row));
    ASSERT_EQ(List().selectedRow(), row);
    // The caption is the item's path behind a fixed "/show/", so the real place of the project
    // folder does not appear in it.
    EXPECT_EQ(captions.last().at(0).toString(), "/show/audio/loops/x.wav");
}

TEST_F(FileBrowserTest, TheDropTargetIsMarkedWithARoundedOutline)
{
    ASSERT_TRUE(browser->Refresh());
    const int folder = browser->Row("loops");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(show + "audio/A.mp3")});
    // There is no drop in this test: the mark is looked at while the drag still rests on the
    // folder.
    browser->DragOver(browser->At(folder), data);
    ASSERT_EQ(List().dragOverRow(), folder);
    const QImage image = List().viewport()->grab().toImage();
    // Pixels of the mark's colour, per row.
    QList<int> marked(List().ListCount());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The colour has to match exactly, so pixels blended at the edge of the outline are
            // not counted.
            if (image.pixelColor(x, y) != QColor(0xAC, 0xD8, 0xFD))
                continue;
            // Treats image pixels as widget pixels, which holds at a device pixel ratio of 1.
            // Integer division rounds toward zero, so a marked pixel in the lower part of the
            // heading would count for row 0, and that row must stay at 0 as well.
            const int row = (y - List().HeadingHeight()) / List().DefaultRowHeight();
            if (row >= 0 && row < marked.size())
                ++marked[row];
        }
    }
    EXPECT_GT(marked[folder], 20);
    for (int row = 0; row < marked.size(); ++row) {
        if (row != folder) {
            EXPECT_EQ(marked[row], 0) << row;
        }
    }
    // A root file targets the root: no row is marked.
    browser->DragOver(browser->At(browser->Row("b.wav")), data);
    EXPECT_EQ(List().dragOverRow(), -1);
}

// Records a listing's entries in the order they came.
class EntryRecorder : public QObject, public QVWebDAVListener {
public:
    struct Entry {
        QString path;
        QDateTime date;
        qint64 size;
        bool folder;
    };
    QList<Entry> entries;
    void FILE_ReceiveACK(const QString &, qint64, const QVariant &) override {}
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &date, qint64 size, bool folder,
                                   const QVariant &) override
    {
        entries.append({path, date, size, folder});
    }
    // Errors are dropped, so a listing that failed would show up as missing entries in the
    // comparison.
    void FILE_ReceiveError(qint64, const QString &, const QVariant &) override {}
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override {}
};

TEST_F(FileBrowserTest, AListingSortedOnceIsInTheOrderOfSortingAfterEveryEntry)
{
    // Names that tie when letter case is ignored, a file and a folder of one name, marks and accents.
    for (const char *name : {"b.wav", "B.wav", "a.wav", "A.WAV", "C", "c/inner", "Cc", "#", "e.wav",
                             "\xc3\xa9.wav", "10.wav", "9.wav", "loops/y.wav"})
        WriteLocal(show + "audio/" + QString::fromUtf8(name), "z");
    ASSERT_TRUE(browser->Refresh());
    ASSERT_TRUE(browser->Expand("loops"));

    EntryRecorder root, loops;
    // Asks the device directly, past the browser, for the same two folders that the list shows.
    // Both recorders have to live until the replies are in, which the wait below ensures.
    device->GetDirectoryListingFromPath(show, "audio/", &root, {});
    device->GetDirectoryListingFromPath(show, "audio/loops/", &loops, {});
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    // The reference list: each entry is added singly to a list already sorted by name. The
    // browser's own list, filled by whole listings, must end in the same order.
    QVFileBrowserListBox oneByOne;
    oneByOne.path = "audio/";
    oneByOne.SetSortedColumn(0);
    oneByOne.SetColumnSortDirection(0, QVFileBrowserListBox::SortAscending);
    for (const auto &e : root.entries + loops.entries) {
        // A listing also reports the folder it is for. The root has no row and is left out;
        // audio/loops/ comes in both listings and must still end as one row.
        if (!e.path.isEmpty() && e.path != "audio/")
            oneByOne.AddItemWithPath(e.path, e.date, e.size, e.folder);
    }
    QStringList expected;
    // Paths are compared and not names, so an entry under the wrong folder would be noticed too.
    for (int row = 0; row < oneByOne.ListCount(); ++row)
        expected << oneByOne.rowData(row)->path;
    QStringList listed;
    for (int row = 0; row < List().ListCount(); ++row)
        listed << List().rowData(row)->path;
    EXPECT_EQ(listed, expected);
    // Thirteen rows in the root, among them the file C and the folder c as two rows, and two
    // inside loops. The file in c is not counted because that folder was not opened.
    EXPECT_EQ(listed.size(), 15) << "a.wav and A.WAV are one path, as are b.wav and B.wav";
}

// Where a file dropped on a row (or below the last) lands.
struct DropCase {
    const char *onto; // a row's name, or "" for below the last row
    const char *lands;
};

class FileBrowserDropTest : public FileBrowserTest, public testing::WithParamInterface<DropCase> {};

TEST_P(FileBrowserDropTest, ADroppedFileLandsInTheFolderOfTheRowUnderIt)
{
    const DropCase c = GetParam();
    QTemporaryDir local;
    WriteLocal(local.path() + "/drop.wav", "dropped");
    ASSERT_TRUE(browser->Refresh());
    ASSERT_TRUE(browser->Expand("loops"));
    const QString onto = c.onto;
    // With an empty name the point lies two rows below where the next row would be, clear of the
    // list's last entry.
    const QPoint at = onto.isEmpty() ? browser->At(List().ListCount() + 2) : browser->At(browser->Row(onto));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(local.path() + "/drop.wav")});
    browser->Drop(at, data);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(show + c.lands); }, 5000)) << c.lands;
    // The file can exist before its data is complete, so the content is read after the upload
    // window has closed and the drop mark is gone.
    ASSERT_TRUE(waitUntil([&] { return List().dragOverRow() == -1 && !QApplication::activeModalWidget(); }, 5000));
    QFile landed(show + c.lands);
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
    EXPECT_EQ(landed.readAll(), "dropped");
    // The folder it went to is listed again when the window is done.
    const QString folder = QString(c.lands).left(QString(c.lands).lastIndexOf('/') + 1);
    EXPECT_EQ(browser->files.log.last(), "list " + folder);
}

INSTANTIATE_TEST_SUITE_P(Targets, FileBrowserDropTest,
                         testing::Values(DropCase{"loops", "audio/loops/drop.wav"},
                                         DropCase{"x.wav", "audio/loops/drop.wav"},
                                         DropCase{"b.wav", "audio/drop.wav"}, DropCase{"", "audio/drop.wav"}));

// DoNew stores the chosen file under its own name in the root folder, whatever is selected.
class FileBrowserNewTest : public FileBrowserTest, public testing::WithParamInterface<const char *> {};

TEST_P(FileBrowserNewTest, ANewFileGoesToTheRootUnderItsOwnName)
{
    const QString name = QString::fromUtf8(GetParam());
    QTemporaryDir local;
    WriteLocal(local.path() + "/" + name, "new file");
    ASSERT_TRUE(browser->Refresh());
    ASSERT_TRUE(browser->Expand("loops"));
    // A row inside loops is selected on purpose: the file must still go to the root and not beside
    // the selection.
    List().setSelectedRow(browser->Row("x.wav"));
    const QStringList before = browser->Names();
    ScriptedUi::Instance().fileAnswers.enqueue(local.path() + "/" + name);
    List().DoNew();
    ASSERT_TRUE(waitUntil([&] { return browser->Row(name) >= 0; }));
    const int row = browser->Row(name);
    // Indent 0 places the row in the root; one inside loops would have 1.
    EXPECT_EQ(List().RowIndent(row), 0);
    EXPECT_FALSE(List().RowIsFolder(row));
    EXPECT_EQ(List().rowData(row)->path, "audio/" + name);
    EXPECT_EQ(List().Cell(row, 1), "8 bytes");
    QFile stored(show + "audio/" + name);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "new file");
    // A name the list did not show is looked for before the file goes.
    EXPECT_EQ(browser->files.log.mid(2),
              QStringList({"read /audio/" + name, "store /audio/" + name, "list audio/" + name}));
    QStringList after = browser->Names();
    // With the new name taken out the rows must equal the earlier ones, so listing a single file
    // may neither remove nor double any other row.
    after.removeAll(name);
    EXPECT_EQ(after, before) << "only the new file's row is added";
    // One call in all means that the file chooser was the only dialog: no question about replacing
    // came up.
    ASSERT_EQ(ScriptedUi::Instance().calls.size(), 1);
    EXPECT_EQ(ScriptedUi::Instance().calls[0].text, "Select a File to Add");
}

// A space, a number sign and an accented letter each need escaping in a URL. In the last name the
// dot ends the hex escape; a following hex digit would be read as part of it.
INSTANTIATE_TEST_SUITE_P(Names, FileBrowserNewTest, testing::Values("my song.wav", "#1.wav", "caf\xc3\xa9.wav"));

TEST_F(FileBrowserTest, NewStopsQuietlyWhenNothingIsChosenAndSaysSoWhenTheFileCannotBeRead)
{
    ASSERT_TRUE(browser->Refresh());
    List().DoNew(); // cancelled
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    // The chosen path does not exist, so the file is picked but cannot be opened.
    ScriptedUi::Instance().fileAnswers.enqueue(project.path() + "/nowhere.wav");
    List().DoNew();
    // The log still holds just the first listing, so neither attempt reached the lookup that comes
    // before a store.
    EXPECT_EQ(browser->files.log, QStringList{"list audio/"}) << "nothing is stored";
    ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The file \"nowhere.wav\" could not be read.");
    EXPECT_FALSE(ScriptedUi::Instance().messages.last().explanation.isEmpty()) << "and why";
}

// The same browser on a controller's WebDAV tree.
class FileBrowserWebDAVTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        // The server has to run before the device is made, because the device is given its
        // address.
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        server.WriteFile("shows/Demo/web/index.html", "<html/>");
        server.WriteFile("shows/Demo/web/img/old.png", "old");
        device = Brevant::MakeShared(PolledController(server.Address()));
        browser = std::make_unique<Browser>(device, "shows/Demo/", "web/");
    }
    void TearDown() override
    {
        // The browser goes first, while the server can still answer what it has under way.
        browser.reset();
        // A name the fixture's folder can't spell in UTF-8 would keep it from being removed.
        for (const QString &stored : std::as_const(storedNames))
            std::remove(Native("shows/Demo/web/" + stored).c_str());
    }
    // The device keeps a name's characters up to 255 as single bytes (they travel as one escape
    // each), so its files are read by those bytes.
    std::string Native(const QString &path) const
    {
        // An accented e becomes the single byte E9 here, where UTF-8 would write C3 A9. The
        // folder's own path stays in UTF-8. Names have to keep to characters up to 255, since
        // toLatin1 cannot represent others.
        return (server.SdCard() + "/").toStdString() + path.toLatin1().toStdString();
    }
    // Reads through a byte path because QFile would encode the name itself. A missing file gives
    // an empty result, the same as an empty file, so callers compare with content that is not
    // empty.
    QByteArray DeviceFile(const QString &path)
    {
        std::ifstream in(Native(path), std::ios::binary);
        if (!in)
            return {};
        return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    QStringList storedNames;
    WebDAVServer server;
    std::shared_ptr<Brevant> device;
    std::unique_ptr<Browser> browser;
};

TEST_F(FileBrowserWebDAVTest, ListsNewFilesWithAwkwardNamesAndDeletes)
{
    ASSERT_TRUE(browser->Refresh());
    EXPECT_EQ(browser->Names(), QStringList({"img/", "index.html"}));
    ASSERT_TRUE(browser->Expand("img"));
    EXPECT_EQ(browser->Names(), QStringList({"img/", "  old.png", "index.html"}));

    QTemporaryDir local;
    for (const QString &name : {QString("my page.html"), QString("#top.html"), QString::fromUtf8("caf\xc3\xa9.html")}) {
        // Each file contains its own name, so data stored under the wrong name would be noticed.
        WriteLocal(local.path() + "/" + name, name.toUtf8());
        ScriptedUi::Instance().fileAnswers.enqueue(local.path() + "/" + name);
        // Noted before the upload, so that TearDown removes the file even when a check below ends
        // the test early.
        storedNames << name;
        browser->list.DoNew();
        ASSERT_TRUE(waitUntil([&] { return browser->Row(name) >= 0; }, 5000)) << name.toStdString();
        EXPECT_EQ(DeviceFile("shows/Demo/web/" + name), name.toUtf8());
        EXPECT_EQ(browser->list.RowIndent(browser->Row(name)), 0);
    }
    EXPECT_EQ(browser->Names(),
              QStringList({"#top.html", QString::fromUtf8("caf\xc3\xa9.html"), "img/", "  old.png", "index.html",
                           "my page.html"}));

    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    browser->list.setSelectedRow(browser->Row("old.png"));
    QTest::keyClick(&browser->list, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return browser->Row("old.png") < 0; }, 5000));
    EXPECT_FALSE(server.Exists("shows/Demo/web/img/old.png"));
    EXPECT_TRUE(server.Exists("shows/Demo/web/img"));
    // After the delete the file's own folder is listed again and not the root.
    EXPECT_EQ(browser->files.log.mid(browser->files.log.size() - 2),
              QStringList({"delete web/img/old.png", "list web/img/"}));
}

TEST_F(FileBrowserWebDAVTest, AnUploadIntoAFolderThatExistsKeepsWhatIsInIt)
{
    ASSERT_TRUE(browser->Refresh());
    ASSERT_TRUE(browser->Expand("img"));
    QTemporaryDir local;
    WriteLocal(local.path() + "/img/new.png", "new");
    WriteLocal(local.path() + "/img/deep/more.png", "more");
    QStringList collapsed;
    QObject *context = &browser->list;
    // Replaces the hook set by Browser's constructor, so the closing delay has to be set to 0
    // again. It refers to locals of this test, so the upload must be over before the test ends;
    // the wait for the modal window sees to that.
    browser->list.UploadWindowMade = [&](UploadFileWindow *window) {
        window->closeDelayMs = 0;
        QObject::connect(window, &UploadFileWindow::CollapseRowForPath, context,
                         [&](UploadFileWindow *, const QString &path) { collapsed << path; });
    };
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(local.path() + "/img")});
    ScriptedUi &ui = ScriptedUi::Instance();
    // Agrees to the question about replacing, which comes up because web/ already has a folder
    // named img.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    browser->Drop(browser->At(browser->list.ListCount() + 1), data);
    // Waits for the file in the new subfolder deep, which shows that the upload goes down through
    // more than one level.
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/web/img/deep/more.png"); }, 5000));
    ASSERT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.LastMessage(), "A file with the name 'img' already exists in this location.  Do you want to replace it?");
    EXPECT_EQ(ui.messages.last().explanation,
              "A folder keeps the files it holds, except those of the same names, which are replaced.");
    ASSERT_TRUE(waitUntil([&] { return browser->list.dragOverRow() == -1 && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_EQ(server.ReadFile("shows/Demo/web/img/old.png"), "old") << "the folder's files stay";
    EXPECT_EQ(server.ReadFile("shows/Demo/web/img/new.png"), "new");
    EXPECT_EQ(collapsed, QStringList{"web/img/"});
    EXPECT_FALSE(browser->list.Expanded(browser->Row("img"))) << "the folder's open row was closed";
    EXPECT_EQ(browser->files.log.last(), "list web/");
}

// A show without the browser's folder lists it as empty, with the folder made, and says nothing; a
// subfolder that went meanwhile is not made again, and its failed listing is told.
TEST_F(FileBrowserWebDAVTest, AMissingShowFolderIsMadeAndListsAsEmpty)
{
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/web").removeRecursively());
    ASSERT_TRUE(browser->Refresh());
    EXPECT_EQ(browser->Names(), QStringList());
    // The first listing finds no folder, the folder is made, and the second listing is the one
    // that ends the wait in Refresh.
    EXPECT_EQ(browser->files.log, QStringList({"list web/", "mkdir web/", "list web/"}));
    EXPECT_TRUE(server.Exists("shows/Demo/web"));

    server.WriteFile("shows/Demo/web/img/old.png", "old");
    ASSERT_TRUE(browser->Refresh());
    EXPECT_EQ(browser->Names(), QStringList({"img/"}));
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/web/img").removeRecursively());
    // Cleared so that the check below sees the subfolder's requests alone; a mkdir among them
    // would mean that it had been made again.
    browser->files.log.clear();
    browser->list.RefreshListing("web/img/", -1);
    // The failure is told in a message, so the wait is for that and not for an updated list.
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") > 0; }, 5000));
    EXPECT_EQ(browser->files.log, QStringList({"list web/img/"}));
    EXPECT_FALSE(server.Exists("shows/Demo/web/img"));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << "only the subfolder's listing failed";
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The folder \"web/img/\" could not be listed.");
}

} // namespace

namespace {

// A device at one address: its HTTP interface faked, its "/sdcard/" tree a real WebDAV server.
TEST(FileBrowserFakeDeviceTest, BrowsesAddsAndDeletesOnTheDevicesCard)
{
    ScriptedUi::Instance().Reset();
    // The order of these locals matters: they are destroyed in reverse, so the browser goes first,
    // then the device, and the fake device goes before the server it passes requests to.
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    server.WriteFile("shows/Demo/audio/intro.wav", QByteArray(2500, 'i'));
    server.WriteFile("shows/Demo/audio/cues/1.wav", "1");
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.PassSdCardTo(server);
    // The device knows the fake's address alone, so its file requests reach the WebDAV server by
    // way of the fake.
    auto device = Brevant::MakeShared(PolledController(fake.Address()));
    Browser browser(device, "shows/Demo/", "audio/");
    ASSERT_TRUE(browser.Refresh());
    EXPECT_EQ(browser.Names(), QStringList({"cues/", "intro.wav"}));
    EXPECT_EQ(browser.list.Cell(browser.Row("intro.wav"), 1), "2.5KB");
    ASSERT_TRUE(browser.Expand("cues"));
    EXPECT_EQ(browser.Names(), QStringList({"cues/", "  1.wav", "intro.wav"}));

    QTemporaryDir local;
    WriteLocal(local.path() + "/outro.wav", "outro");
    ScriptedUi::Instance().fileAnswers.enqueue(local.path() + "/outro.wav");
    browser.list.DoNew();
    ASSERT_TRUE(waitUntil([&] { return browser.Row("outro.wav") >= 0; }, 5000));
    EXPECT_EQ(server.ReadFile("shows/Demo/audio/outro.wav"), "outro");

    // Confirms the delete question. Without a queued answer the dialog counts as cancelled and the
    // folder would stay.
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    browser.list.setSelectedRow(browser.Row("cues"));
    QTest::keyClick(&browser.list, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return browser.Row("cues") < 0; }, 5000));
    EXPECT_FALSE(server.Exists("shows/Demo/audio/cues"));
    // The row of 1.wav went with its open folder, and the file added earlier is still listed.
    EXPECT_EQ(browser.Names(), QStringList({"intro.wav", "outro.wav"}));
}

} // namespace
