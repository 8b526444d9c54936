// Paste as New on every page that lists show records: the new row is selected, its pane shows it, and
// the caption under the list counts it, at once and without a click on the row. A number another
// client took meanwhile, which the list did not show, keeps that client's file, and the copy stays
// an edit to apply.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FileBytes.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "controls/TimecodeTextField.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/timecode/TimecodeEditorPanel.h"
#include "editors/timecode/TimecodePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/RuleResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "panels/ResourceBundle.h"
#include "platform/MenuDispatcher.h"

namespace {

using namespace EditorWindowTesting;

template <class Record> std::shared_ptr<Resource> Made(int64_t number, const QString &name)
{
    auto record = std::make_shared<Record>();
    record->resID = number;
    record->name = name;
    record->valid = true;
    return record;
}

std::shared_ptr<Resource> MadeCue(int64_t number, const QString &name)
{
    auto cue = std::make_shared<CueResource>(number);
    cue->name = name.isEmpty() ? QStringLiteral("Cue %1").arg(number) : name;
    cue->valid = true;
    return cue;
}

struct ListPage {
    const char *item;
    const char *section;
    QString folder;
    std::function<std::shared_ptr<Resource>(int64_t, const QString &)> make;
    // The two numbers on the card, and the number Paste as New gives the copy of the first.
    int64_t first, second, pasted;
    // The caption under the list for three rows.
    QString threeRows;
    // How the user is told of the copy.
    QString pastedName;
    // A number no file has, as typed into the pane, and the record's number then.
    QString freeTyped;
    int64_t free;
};

// What a page shows, whatever its kind.
struct PageView {
    QVResourceListBox *list = nullptr;
    ListControlFillerBar *caption = nullptr;
    std::function<QString()> shownPath;
    SuperPushButton *apply = nullptr;
    // Types the record's number into the pane, as the user does.
    std::function<void(const QString &typed)> typeNumber;
};

void Retype(SuperTextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

PageView ViewOf(QVEditorPanel *page)
{
    if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
        return {cues->ObjectList(), cues->ListCaption(), [cues] { return cues->viewPath(); }, cues->ApplyButton(),
                [cues](const QString &typed) { Retype(cues->propertiesPanel()->NumberField, typed); }};
    // A timecode event's number is its time, typed as eight digits from the field's first place.
    if (auto *timecode = qobject_cast<TimecodeEditorPanel *>(page))
        return {timecode->ObjectList, timecode->ListCaption, [timecode] { return timecode->mViewPath; },
                timecode->ApplyButton, [timecode](const QString &typed) {
                    TimecodeTextField *field = timecode->propertiesPanel->TimeField;
                    field->setFocus();
                    field->SetSelStart(0);
                    field->SetSelLength(0);
                    QTest::keyClicks(field, typed);
                }};
    if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
        return {numbered->ObjectList, numbered->ListCaption, [numbered] { return numbered->mViewPath; },
                numbered->ApplyButton, [numbered](const QString &typed) {
                    Retype(numbered->findChild<SuperTextField *>(QStringLiteral("NumberField")), typed);
                }};
    return {};
}

class ListPasteTest : public testing::TestWithParam<ListPage> {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        ScriptedUi::Instance().CloseWindows([] { CloseEditorWindows(); });
        QGuiApplication::clipboard()->clear();
        ScriptedUi::Instance().Reset();
    }
};

// The page of p opened on a project holding its first and second record, every row read, and the
// first chosen by the user; what is to be pasted is a copy of that one.
struct Opened {
    EditorWindow *window = nullptr;
    PageView page;
    std::shared_ptr<Resource> source;
    bool AllRead() const
    {
        for (int row = 0; row < page.list->ListCount(); ++row)
            if (page.list->rowData(row)->loading || page.list->rowData(row)->dirty)
                return false;
        return true;
    }
};

void OpenOnFirst(const ListPage &p, Project &project, Opened &opened)
{
    for (const int64_t number : {p.first, p.second}) {
        std::shared_ptr<Resource> record = p.make(number, {});
        record->directory = p.folder;
        project.Write(record->Path(), record->StringValue());
        if (!opened.source)
            opened.source = record;
    }
    opened.window = OpenWindow(project.device, project.ShowPath());
    ASSERT_TRUE(opened.window);
    opened.window->SelectItemByName(p.item, p.section);
    opened.page = ViewOf(CurrentPage(opened.window));
    ASSERT_TRUE(opened.page.list) << "no list page for " << p.item;
    QVResourceListBox *list = opened.page.list;
    ASSERT_TRUE(waitUntil([&] { return list->ListCount() == 2 && opened.AllRead(); }));

    // The user chooses the first row, so that its pane shows it.
    const int row = list->RowWithID(p.first, {}, 0);
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->ColumnLeft(list->ColumnCount() - 1) + 4,
                             list->HeadingHeight() + row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2));
    ASSERT_TRUE(waitUntil([&] { return opened.page.shownPath() == opened.source->Path(); }))
        << opened.page.shownPath().toStdString();
}

// Edit > Paste of a copy of source, answered Paste as New.
void PasteAsNew(const Opened &opened)
{
    ResourceBundle bundle;
    bundle.AddResource(opened.source->Clone(), opened.source->resID, opened.source->resType);
    bundle.CopyToClipboard();
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
    opened.window->activateWindow();
    opened.page.list->setFocus();
    ASSERT_TRUE(waitUntil([&] { return opened.page.list->hasFocus(); }));
    ASSERT_TRUE(platform::MenuDispatcher::Choose("EditPaste", opened.window));
    ASSERT_EQ(ui.CountOf("message"), 1) << "the question of Replace or Paste as New";
}

TEST_P(ListPasteTest, PasteAsNewSelectsShowsAndCountsTheNewRow)
{
    const ListPage &p = GetParam();
    Project project;
    Opened opened;
    ASSERT_NO_FATAL_FAILURE(OpenOnFirst(p, project, opened));
    QVResourceListBox *list = opened.page.list;
    ASSERT_NO_FATAL_FAILURE(PasteAsNew(opened));

    ASSERT_EQ(list->ListCount(), 3);
    const int pastedRow = list->RowWithID(p.pasted, {}, 0);
    ASSERT_GE(pastedRow, 0);
    EXPECT_EQ(list->selectedRow(), pastedRow);
    const QString pastedPath = p.folder + p.make(p.pasted, {})->FileName();
    EXPECT_EQ(opened.page.shownPath(), pastedPath) << "the pane shows the new row";
    EXPECT_EQ(opened.page.caption->Text(), p.threeRows);

    // Stored in the project folder, and still counted once every answer is in.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath(pastedPath)) && opened.AllRead(); }));
    EXPECT_EQ(opened.page.caption->Text(), p.threeRows);
    EXPECT_EQ(opened.page.shownPath(), pastedPath);
}

TEST_P(ListPasteTest, ANumberTakenMeanwhileKeepsTheOtherFileAndTheCopyStaysToApply)
{
    const ListPage &p = GetParam();
    Project project;
    Opened opened;
    ASSERT_NO_FATAL_FAILURE(OpenOnFirst(p, project, opened));
    QVResourceListBox *list = opened.page.list;

    // Another client stores the number Paste as New will give, after the list was read.
    const QString pastedPath = p.folder + p.make(p.pasted, {})->FileName();
    const QByteArray theirs = p.make(p.pasted, QStringLiteral("Another client's"))->StringValue();
    project.Write(pastedPath, theirs);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_NO_FATAL_FAILURE(PasteAsNew(opened));

    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 2; })) << "the store's refusal is told";
    EXPECT_EQ(ui.LastMessage(), p.pastedName + QStringLiteral(" could not be stored."));
    EXPECT_EQ(ui.messages.last().explanation,
              "A file of that name is there already, one the list did not show: it was kept, and nothing was "
              "stored.");
    // Listed again, the other client's record shows beside the copy, which is still the row chosen.
    const auto theirsListed = [&] {
        for (int row = 0; row < list->ListCount(); ++row) {
            const QVResourceListRowDataPtr record = list->rowData(row);
            if (row != list->selectedRow() && record->resID == p.pasted && record->res && !record->loading &&
                !record->dirty)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(theirsListed));
    EXPECT_EQ(FileBytes(project.dir.filePath(pastedPath)), theirs);
    EXPECT_EQ(list->ListCount(), 4);

    // Its pane offers to apply the copy at once, without a click on the row.
    const QVResourceListRowDataPtr pasted = list->rowData(list->selectedRow());
    ASSERT_TRUE(pasted && pasted->res);
    EXPECT_TRUE(pasted->unstored);
    EXPECT_EQ(pasted->resID, p.pasted);
    EXPECT_EQ(opened.page.shownPath(), pastedPath);
    ASSERT_TRUE(opened.page.apply);
    EXPECT_TRUE(opened.page.apply->isEnabled()) << "the copy is an edit still to apply";
    EXPECT_EQ(ui.CountOf("message"), 2);

    // Given a number no file has, it is stored there as a new record, and no file of another goes:
    // the one under the number it was pasted as is the other client's, not its own.
    opened.page.typeNumber(p.freeTyped);
    QTest::mouseClick(opened.page.apply, Qt::LeftButton);
    const QString freePath = p.folder + p.make(p.free, {})->FileName();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath(freePath)) && opened.AllRead(); }))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(FileBytes(project.dir.filePath(pastedPath)), theirs);
    EXPECT_TRUE(QFile::exists(project.dir.filePath(opened.source->Path())));
    EXPECT_EQ(ui.CountOf("message"), 2) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ListPasteTest,
    testing::Values(ListPage{"Macros", "RESOURCES", "macros/", Made<MacroResource>, 1, 2, 3, "3 macros", "Macro 3", "4", 4},
                    ListPage{"Groups", "RESOURCES", "groups/", Made<GroupResource>, 2, 5, 6, "3 groups", "Group 6", "7", 7},
                    ListPage{"Timers", "TRIGGERS", "timers/", Made<TimerResource>, 1, 2, 3, "3 timers", "Timer 3", "4", 4},
                    ListPage{"Global Rules", "TRIGGERS", "rules/", Made<RuleResource>, 1, 2, 3, "3 rules", "Rule 3", "4", 4},
                    ListPage{"Timecode", "TRIGGERS", "timecode/", Made<TimecodeResource>, 1, 2, 3,
                             "3 Timecode Events", "Timecode Event 00:00:00:03", "00000004", 4},
                    ListPage{"DMX", "TRIGGERS", "dmxtriggers/", Made<DMXTrigResource>, 1, 2, 3, "3 DMX triggers",
                             "DMX Trigger 3", "4", 4},
                    // Cues are numbered in hundredths: a new one takes the next whole number.
                    ListPage{"Main", "Cues", "cues/Main/", MadeCue, 100, 250, 300, "3 cues", "Cue 3", "4", 400}),
    [](const testing::TestParamInfo<ListPage> &info) {
        QString name = QString::fromLatin1(info.param.item);
        name.remove(u' ');
        return name.toStdString();
    });

} // namespace
