// Cut, Paste as New and "−" on every page that lists show records, on a controller and in an offline
// project, as the user reaches them (the Edit menu, the buttons under the list): a record cut is no
// longer shown or editable, a pasted copy is stored once and nothing else is, and a new record that
// was never stored can be deleted.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

#include "EditorWindowTesting.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "platform/MenuDispatcher.h"

namespace record_list_edits {
namespace {

using namespace EditorWindowTesting;

struct ListPage {
    const char *name;
    const char *item;
    const char *section;
    // A record of the show (the one written below, when given), and the file Paste as New makes
    // of its copy, under the show's folder.
    QString record;
    QString pasted;
    // The files of the next two numbers Paste as New would give after pasted, and the number pasted's
    // record is typed as ("3" for cue 3.00); empty where the page's number is no field of digits.
    QString next;
    QString afterNext;
    QString pastedNumber;
    // Written into the show before it opens, when the shared show has no record of the kind.
    QByteArray recordBytes = {};
};

enum class Where { Device, Offline };

void PrintTo(const ListPage &page, std::ostream *out)
{
    *out << page.name;
}

void PrintTo(Where where, std::ostream *out)
{
    *out << (where == Where::Device ? "on the device" : "offline");
}

// A preset of the zone: its head (letter, version, type 2, a nul, fades and follow nought, no link, 2048
// channels), no channel in its mask, every level 0, its name and an empty action.
QByteArray PresetBytes(const QByteArray &name)
{
    QByteArray head = QByteArray("C1\x02\0", 4) + QByteArray(20, '\0') + QByteArray("\xff\xff\xff\xff", 4) +
                      QByteArray(34, '\0');
    head += QByteArray("\x00\x08", 2);
    return head + QByteArray(2048 / 8, '\0') + QByteArray(2048, '\0') + name + '\0' + '\0';
}

const ListPage kPages[] = {
    {"Macros", "Macros", "RESOURCES", "macros/1.macro", "macros/3.macro", "macros/4.macro", "macros/5.macro", "3"},
    {"Groups", "Groups", "RESOURCES", "groups/2.group", "groups/101.group", "groups/102.group", "groups/103.group",
     "101"},
    {"Timers", "Timers", "TRIGGERS", "timers/5.timer", "timers/301.timer", "timers/302.timer", "timers/303.timer",
     "301"},
    {"GlobalRules", "Global Rules", "TRIGGERS", "rules/1.rule", "rules/2.rule", "rules/3.rule", "rules/4.rule", "2"},
    {"Timecode", "Timecode", "TRIGGERS", "timecode/01023045.tcevent", "timecode/01023046.tcevent",
     "timecode/01023047.tcevent", "timecode/01023048.tcevent", ""},
    {"DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/1.dmxtrig", "dmxtriggers/2.dmxtrig", "dmxtriggers/3.dmxtrig",
     "dmxtriggers/4.dmxtrig", "2"},
    // Cues are numbered in hundredths: a new one takes the next whole number.
    {"Cues", "Main", "Cues", "cues/Main/1.00.cue", "cues/Main/3.00.cue", "cues/Main/4.00.cue", "cues/Main/5.00.cue",
     "3"},
    {"Presets", "Stage", "Presets", "presets/Stage/3.preset", "presets/Stage/4.preset", "presets/Stage/5.preset",
     "presets/Stage/6.preset", "4", PresetBytes("Wash")},
};

// What a page shows, whatever its kind.
struct PageView {
    QVEditorPanel *page = nullptr;
    QVResourceListBox *list = nullptr;
    SuperTextField *number = nullptr;
    SuperTextField *name = nullptr;
    SuperPushButton *apply = nullptr;
    SuperSpriteButton *newButton = nullptr;
    SuperSpriteButton *deleteButton = nullptr;
    std::function<QString()> shownPath;
};

PageView ViewOf(QVEditorPanel *page)
{
    if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
        return {cues,
                cues->ObjectList(),
                cues->propertiesPanel() ? cues->propertiesPanel()->NumberField : nullptr,
                cues->propertiesPanel() ? cues->propertiesPanel()->NameField : nullptr,
                cues->ApplyButton(),
                cues->NewButton(),
                cues->DeleteButton(),
                [cues] { return cues->viewPath(); }};
    if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
        return {numbered,
                numbered->ObjectList,
                numbered->findChild<SuperTextField *>(QStringLiteral("NumberField")),
                numbered->findChild<SuperTextField *>(QStringLiteral("NameField")),
                numbered->ApplyButton,
                numbered->NewButton,
                numbered->DeleteButton,
                [numbered] { return numbered->mViewPath; }};
    return {};
}

class RecordListEditsTest : public testing::TestWithParam<std::tuple<ListPage, Where>>, protected ShowOnFakeDevice {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        CloseShow();
        QGuiApplication::clipboard()->clear();
    }

    const ListPage &Page() const { return std::get<0>(GetParam()); }
    bool OnDevice() const { return std::get<1>(GetParam()) == Where::Device; }

    // The show's file under its folder, on the card or in the project.
    QString FilePath(const QString &path) const
    {
        return OnDevice() ? server.SdCard() + "/shows/Demo/" + path : project.dir.filePath(path);
    }
    bool Exists(const QString &path) const { return QFile::exists(FilePath(path)); }
    QByteArray Read(const QString &path) const
    {
        QFile file(FilePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Write(const QString &path, const QByteArray &bytes) const
    {
        QFile file(FilePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // No file request of the show under way (the live column's polls go on meanwhile).
    bool Quiet() const
    {
        if (!OnDevice())
            return OfflineProject::PendingRepliesOfAll() == 0;
        if (device->BusyWebDAVSockets() != 0)
            return false;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            if (it.key().startsWith("/sdcard/") && it.value() > 0)
                return false;
        return true;
    }

    // The shared show on the device's card or in a project folder, its window open on the page, every
    // row read; view is the page.
    void OpenPage(PageView &view)
    {
        std::shared_ptr<Brevant> opened;
        QString showPath;
        QString error;
        if (OnDevice()) {
            StartCard();
            showPath = "shows/Demo/";
        } else {
            ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
            opened = project.device;
            showPath = project.ShowPath();
        }
        if (!Page().recordBytes.isEmpty())
            Write(Page().record, Page().recordBytes);
        if (OnDevice()) {
            StartDevice();
            opened = device;
        }
        window = OpenWindow(opened, showPath);
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return Item(window, Page().item, Page().section) != nullptr; }, 15000));
        window->SelectItemByName(Page().item, Page().section);
        view = ViewOf(CurrentPage(window));
        ASSERT_TRUE(view.list && view.name) << "no list page for " << Page().item;
        ASSERT_TRUE(waitUntil([&] { return RowOfRecord(view) >= 0 && AllRead(view) && Quiet(); }, 15000));
    }

    // Every row read, and at least rows of them.
    static bool AllRead(const PageView &view, int rows = 1)
    {
        for (int row = 0; row < view.list->ListCount(); ++row)
            if (view.list->rowData(row)->loading || view.list->rowData(row)->dirty)
                return false;
        return view.list->ListCount() >= rows;
    }

    int RowOfRecord(const PageView &view) const
    {
        for (int row = 0; row < view.list->ListCount(); ++row)
            if (const auto record = view.list->rowData(row); record && record->res && record->res->Path() == Page().record)
                return row;
        return -1;
    }

    // The user chooses the page's record, and its pane shows it as the card holds it, read once more;
    // held: the card's requests whose replies the test holds meanwhile.
    void ChooseRecord(const PageView &view, int held = 0)
    {
        QVResourceListBox *list = view.list;
        const int row = RowOfRecord(view);
        ASSERT_GE(row, 0);
        const int reads = Sent("GET", Page().record);
        const int column = list->ColumnCount() - 2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->ColumnLeft(column) + list->ColumnWidth(column) / 2,
                                 list->HeadingHeight() + row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2));
        const int readAgain = OnDevice() ? 1 : 0;
        ASSERT_TRUE(waitUntil([&] {
            return view.shownPath() == Page().record && view.name->isEnabled() && !view.name->Text().isEmpty() &&
                   Sent("GET", Page().record) == reads + readAgain && CardRequestsUnderWay() == held;
        }, 15000)) << view.shownPath().toStdString();
        EXPECT_EQ(Sent("GET", Page().record), reads + readAgain) << "read once more";
    }

    // The card's requests received and not answered yet (offline: the project's replies owed); -1
    // while a request of the device has not reached the card.
    int CardRequestsUnderWay() const
    {
        if (!OnDevice())
            return int(OfflineProject::PendingRepliesOfAll());
        int count = 0;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            count += it.key().startsWith("/sdcard/") ? it.value() : 0;
        return count == 0 && device->BusyWebDAVSockets() != 0 ? -1 : count;
    }

    // The page opened and its record chosen; answers the record's file.
    QByteArray OpenAndChoose(PageView &view)
    {
        OpenPage(view);
        if (HasFatalFailure())
            return {};
        ChooseRecord(view);
        return Read(Page().record);
    }

    // Copy and Paste as New of the record chosen: its copy stored under pasted, and chosen.
    void PasteACopy(const PageView &view)
    {
        ScriptedUi &ui = ScriptedUi::Instance();
        ChooseFromEditMenu(view, QStringLiteral("EditCopy"));
        ui.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
        ChooseFromEditMenu(view, QStringLiteral("EditPaste"));
        ASSERT_TRUE(waitUntil([&] { return Exists(Page().pasted) && AllRead(view) && Quiet(); }, 15000));
        ASSERT_EQ(view.shownPath(), Page().pasted);
        ui.Reset();
    }

    // How many requests of that method went to the file (offline: none are counted).
    int Sent(const QByteArray &method, const QString &path) const
    {
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.method == method && request.target == "/sdcard/shows/Demo/" + path.toUtf8() ? 1 : 0;
        return count;
    }

    // An item of the Edit menu, chosen with the list in focus.
    void ChooseFromEditMenu(const PageView &view, const QString &item)
    {
        window->activateWindow();
        view.list->setFocus();
        ASSERT_TRUE(waitUntil([&] { return view.list->hasFocus(); }));
        ASSERT_TRUE(platform::MenuDispatcher::Choose(item, window)) << item.toStdString();
    }

    // The user leaves the page for another and waits until the show's files are quiet.
    void LeavePage()
    {
        window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        ASSERT_TRUE(OfflineSettled());
    }

    // The pane holds nothing: no record shown, the name empty and closed to typing, nothing to apply.
    static void ExpectEmptyPane(const PageView &view)
    {
        EXPECT_EQ(view.shownPath(), QString());
        EXPECT_EQ(view.name->Text(), QString());
        EXPECT_FALSE(view.name->isEnabled());
        EXPECT_FALSE(view.page->touched());
        EXPECT_FALSE(view.apply->isEnabled());
        EXPECT_EQ(view.list->selectedRow(), -1);
    }

    EditorWindow *window = nullptr;
    Project project;
};

TEST_P(RecordListEditsTest, ACutRecordIsNoLongerShownNorEditable)
{
    PageView view;
    const QByteArray original = OpenAndChoose(view);
    ASSERT_FALSE(HasFatalFailure());

    ChooseFromEditMenu(view, QStringLiteral("EditCut"));
    ASSERT_TRUE(waitUntil([&] { return RowOfRecord(view) < 0 && !Exists(Page().record) && Quiet(); }, 15000));
    ExpectEmptyPane(view);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    const int rows = view.list->ListCount();

    // Typing goes nowhere, and leaving the page stores nothing back.
    QTest::keyClicks(view.name, "Typed");
    EXPECT_EQ(view.name->Text(), QString());
    EXPECT_FALSE(view.page->touched());
    LeavePage();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Exists(Page().record));
    EXPECT_EQ(Sent("PUT", Page().record), 0);

    // What was cut is on the clipboard: pasted back, it is the record it was, byte for byte.
    window->SelectItemByName(Page().item, Page().section);
    view = ViewOf(CurrentPage(window));
    ASSERT_TRUE(waitUntil([&] { return view.list->ListCount() == rows && AllRead(view, 0) && Quiet(); }, 15000));
    ChooseFromEditMenu(view, QStringLiteral("EditPaste"));
    ASSERT_TRUE(waitUntil([&] { return Exists(Page().record) && Quiet(); }, 15000));
    EXPECT_EQ(Read(Page().record), original);
}

TEST_P(RecordListEditsTest, APasteAsNewIsStoredOnceAndLeavesNothingToApply)
{
    PageView view;
    const QByteArray original = OpenAndChoose(view);
    ASSERT_FALSE(HasFatalFailure());
    ScriptedUi &ui = ScriptedUi::Instance();

    ChooseFromEditMenu(view, QStringLiteral("EditCopy"));
    ui.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
    ChooseFromEditMenu(view, QStringLiteral("EditPaste"));
    ASSERT_EQ(ui.CountOf("message"), 1) << "the question of Replace or Paste as New";
    EXPECT_EQ(ui.messages.last().alternateText, "Paste as New");

    ASSERT_TRUE(waitUntil([&] { return Exists(Page().pasted) && Quiet(); }, 15000));
    EXPECT_EQ(view.shownPath(), Page().pasted);
    EXPECT_FALSE(view.page->touched());
    EXPECT_FALSE(view.apply->isEnabled());
    // A record's number is its file's name: the copy holds what the original holds.
    EXPECT_EQ(Read(Page().pasted), original);
    EXPECT_EQ(Read(Page().record), original);

    // Stored once: leaving the page stores nothing more, on the card or in the folder.
    const QByteArray elsewhere("written by another client");
    Write(Page().pasted, elsewhere);
    LeavePage();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Read(Page().pasted), elsewhere);
    if (OnDevice()) {
        EXPECT_EQ(Sent("PUT", Page().pasted), 1);
    }
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

TEST_P(RecordListEditsTest, ANewRecordNeverStoredIsDeletedWithTheMinusButton)
{
    PageView view;
    OpenPage(view);
    ASSERT_FALSE(HasFatalFailure());
    const int rows = view.list->ListCount();
    const QStringList files = QDir(QFileInfo(FilePath(Page().record)).path()).entryList(QDir::Files);

    QTest::mouseClick(view.newButton, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(view.list->ListCount(), rows + 1);
    ASSERT_GE(view.list->selectedRow(), 0);
    EXPECT_TRUE(view.deleteButton->isEnabled());

    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(view.deleteButton, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(ui.CountOf("message"), 1) << "the question before a delete";
    EXPECT_EQ(ui.messages.last().actionText, "Delete");
    EXPECT_EQ(view.list->ListCount(), rows);
    ExpectEmptyPane(view);

    // Nothing reached the card or the folder.
    LeavePage();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(QDir(QFileInfo(FilePath(Page().record)).path()).entryList(QDir::Files), files);
    if (OnDevice()) {
        for (const FakeDevice::Request &request : fake.requests)
            EXPECT_FALSE(request.method == "PUT" || request.method == "DELETE") << request.target.constData();
    }
}

// The questions of the list pages held open while replies come: the delete of another record lands and
// its listing arrives, a poll is answered, the record chosen is read again. The answer acts on the list
// as it is when the user gives it.
class OpenQuestionsTest : public RecordListEditsTest {
protected:
    // The page's record chosen and a copy of it pasted; the copy then deleted with Option held, the
    // answer held in deleted, and the record chosen again; the polls held from then on. Answers the
    // record's file.
    QByteArray CopyDeletedAndHeld(PageView &view)
    {
        const QByteArray original = OpenAndChoose(view);
        if (HasFatalFailure())
            return {};
        PasteACopy(view);
        if (HasFatalFailure())
            return {};
        ScriptedUi &ui = ScriptedUi::Instance();
        deleted = fake.Hold("/sdcard/shows/Demo/" + Page().pasted.toUtf8(), "DELETE");
        ui.modifiers = Qt::AltModifier;
        QTest::mouseClick(view.deleteButton, Qt::LeftButton, {}, QPoint(5, 5));
        ui.modifiers = Qt::NoModifier;
        EXPECT_TRUE(waitUntil([&] { return deleted.Waiting() == 1; }));
        ChooseRecord(view, 1);
        polls = fake.Hold("/get.cgi");
        return original;
    }

    FakeDevice::Held deleted;
    FakeDevice::Held polls;
};

TEST_P(OpenQuestionsTest, ADeleteAnsweredAfterTheRecordWentElsewhereDeletesNothing)
{
    PageView view;
    CopyDeletedAndHeld(view);
    ASSERT_FALSE(HasFatalFailure());
    ScriptedUi &ui = ScriptedUi::Instance();
    const int sent = int(fake.requests.size());

    // Another client deletes the record; the listing after the copy's delete finds it gone.
    ASSERT_TRUE(QFile::remove(FilePath(Page().record)));
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        polls.Release();
        deleted.Release();
        EXPECT_TRUE(waitUntil([&] { return RowOfRecord(view) < 0 && AllRead(view, 0) && Quiet(); }, 15000));
    };
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(view.deleteButton, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));

    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(Sent("DELETE", Page().record), 0);
    for (qsizetype i = sent; i < fake.requests.size(); ++i)
        EXPECT_NE(fake.requests[i].method, "PUT") << fake.requests[i].target.constData();
    EXPECT_FALSE(Exists(Page().pasted));
    ExpectEmptyPane(view);
}

TEST_P(OpenQuestionsTest, PasteAsNewAnsweredAfterAnotherClientStoredTakesTheNextFreeNumber)
{
    PageView view;
    const QByteArray original = CopyDeletedAndHeld(view);
    ASSERT_FALSE(HasFatalFailure());
    ScriptedUi &ui = ScriptedUi::Instance();

    // While Replace or Paste as New is asked, another client stores the next two numbers' first, and
    // the listing after the copy's delete brings it.
    const QByteArray theirs("stored by another client");
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        Write(Page().next, theirs);
        polls.Release();
        deleted.Release();
        EXPECT_TRUE(waitUntil([&] {
            for (int row = 0; row < view.list->ListCount(); ++row)
                if (view.list->rowData(row)->res && view.list->rowData(row)->res->Path() == Page().next)
                    return Quiet();
            return false;
        }, 15000));
    };
    ui.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
    ChooseFromEditMenu(view, QStringLiteral("EditPaste"));
    ASSERT_EQ(ui.CountOf("message"), 1);
    ASSERT_TRUE(waitUntil([&] { return Exists(Page().afterNext) && Quiet(); }, 15000));

    EXPECT_EQ(Read(Page().afterNext), original);
    EXPECT_EQ(Read(Page().next), theirs);
    EXPECT_EQ(Sent("PUT", Page().next), 0);
    EXPECT_EQ(Sent("PUT", Page().afterNext), 1);
    EXPECT_EQ(view.shownPath(), Page().afterNext);
    EXPECT_FALSE(view.page->touched());
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

// The pages whose number is a field of digits.
class OpenOverwriteTest : public RecordListEditsTest {};

std::vector<ListPage> NumberTypedPages()
{
    std::vector<ListPage> pages;
    for (const ListPage &page : kPages)
        if (!page.pastedNumber.isEmpty())
            pages.push_back(page);
    return pages;
}

TEST_P(OpenOverwriteTest, AnOverwriteAnsweredAfterTheRecordWasReadAgainStoresTheTypedNumberOnce)
{
    PageView view;
    const QByteArray original = OpenAndChoose(view);
    ASSERT_FALSE(HasFatalFailure());
    PasteACopy(view);
    ASSERT_FALSE(HasFatalFailure());
    ScriptedUi &ui = ScriptedUi::Instance();

    // The record chosen again, its file found changed: its read is held until the question is up.
    FakeDevice::Held read = fake.Hold("/sdcard/shows/Demo/" + Page().record.toUtf8(), "GET");
    view.list->rowData(RowOfRecord(view))->dirty = true;
    const int column = view.list->ColumnCount() - 2;
    QTest::mouseClick(view.list->viewport(), Qt::LeftButton, {},
                      QPoint(view.list->ColumnLeft(column) + 4,
                             view.list->HeadingHeight() + RowOfRecord(view) * view.list->DefaultRowHeight() + 4));
    ASSERT_TRUE(waitUntil([&] { return view.shownPath() == Page().record && read.Waiting() == 1; }));
    view.number->setFocus();
    view.number->selectAll();
    QTest::keyClick(view.number, Qt::Key_Backspace);
    QTest::keyClicks(view.number, Page().pastedNumber);
    FakeDevice::Held polls = fake.Hold("/get.cgi");
    const int sent = int(fake.requests.size());

    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        polls.Release();
        read.Release();
        EXPECT_TRUE(waitUntil([&] { return read.Waiting() == 0 && Quiet(); }, 15000));
    };
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(view.apply, Qt::LeftButton);
    ASSERT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.messages.last().actionText, "Overwrite");
    ASSERT_TRUE(waitUntil([&] { return !Exists(Page().record) && Quiet(); }, 15000));

    EXPECT_EQ(Read(Page().pasted), original);
    int puts = 0;
    for (qsizetype i = sent; i < fake.requests.size(); ++i)
        puts += fake.requests[i].method == "PUT" ? 1 : 0;
    EXPECT_EQ(puts, 1);
    EXPECT_EQ(view.shownPath(), Page().pasted);
    EXPECT_FALSE(view.page->touched());
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, OpenQuestionsTest,
                         testing::Combine(testing::ValuesIn(kPages), testing::Values(Where::Device)),
                         [](const testing::TestParamInfo<std::tuple<ListPage, Where>> &info) {
                             return std::string(std::get<0>(info.param).name);
                         });

INSTANTIATE_TEST_SUITE_P(Pages, OpenOverwriteTest,
                         testing::Combine(testing::ValuesIn(NumberTypedPages()), testing::Values(Where::Device)),
                         [](const testing::TestParamInfo<std::tuple<ListPage, Where>> &info) {
                             return std::string(std::get<0>(info.param).name);
                         });

INSTANTIATE_TEST_SUITE_P(Pages, RecordListEditsTest,
                         testing::Combine(testing::ValuesIn(kPages), testing::Values(Where::Device, Where::Offline)),
                         [](const testing::TestParamInfo<std::tuple<ListPage, Where>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Where::Device ? "_OnDevice" : "_Offline");
                         });

} // namespace
} // namespace record_list_edits
