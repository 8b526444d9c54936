// Paste as New on every page that lists show records: the new row is selected, its pane shows it, and
// the caption under the list counts it, at once and without a click on the row.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "controls/ListControlFillerBar.h"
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

template <class Record> std::shared_ptr<Resource> Made(int64_t number)
{
    auto record = std::make_shared<Record>();
    record->resID = number;
    record->valid = true;
    return record;
}

std::shared_ptr<Resource> MadeCue(int64_t number)
{
    auto cue = std::make_shared<CueResource>(number);
    cue->name = QStringLiteral("Cue %1").arg(number);
    cue->valid = true;
    return cue;
}

struct ListPage {
    const char *item;
    const char *section;
    QString folder;
    std::function<std::shared_ptr<Resource>(int64_t)> make;
    // The two numbers on the card, and the number Paste as New gives the copy of the first.
    int64_t first, second, pasted;
    // The caption under the list for three rows.
    QString threeRows;
};

// What a page shows, whatever its kind.
struct PageView {
    QVResourceListBox *list = nullptr;
    ListControlFillerBar *caption = nullptr;
    std::function<QString()> shownPath;
};

PageView ViewOf(QVEditorPanel *page)
{
    if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
        return {cues->ObjectList(), cues->ListCaption(), [cues] { return cues->viewPath(); }};
    if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
        return {numbered->ObjectList, numbered->ListCaption, [numbered] { return numbered->mViewPath; }};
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

TEST_P(ListPasteTest, PasteAsNewSelectsShowsAndCountsTheNewRow)
{
    const ListPage &p = GetParam();
    Project project;
    std::shared_ptr<Resource> source;
    for (const int64_t number : {p.first, p.second}) {
        std::shared_ptr<Resource> record = p.make(number);
        record->directory = p.folder;
        project.Write(record->Path(), record->StringValue());
        if (!source)
            source = record;
    }
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    ASSERT_TRUE(window);
    window->SelectItemByName(p.item, p.section);
    const PageView page = ViewOf(CurrentPage(window));
    ASSERT_TRUE(page.list) << "no list page for " << p.item;
    QVResourceListBox *list = page.list;
    const auto allRead = [&] {
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->loading || list->rowData(row)->dirty)
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil([&] { return list->ListCount() == 2 && allRead(); }));

    // The user chooses the first row, so that its pane shows it.
    const int row = list->RowWithID(p.first, {}, 0);
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->ColumnLeft(list->ColumnCount() - 1) + 4,
                             list->HeadingHeight() + row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2));
    ASSERT_TRUE(waitUntil([&] { return page.shownPath() == source->Path(); })) << page.shownPath().toStdString();

    ResourceBundle bundle;
    bundle.AddResource(source->Clone(), source->resID, source->resType);
    bundle.CopyToClipboard();
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
    window->activateWindow();
    list->setFocus();
    ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
    ASSERT_TRUE(platform::MenuDispatcher::Choose("EditPaste", window));
    ASSERT_EQ(ui.CountOf("message"), 1) << "the question of Replace or Paste as New";

    ASSERT_EQ(list->ListCount(), 3);
    const int pastedRow = list->RowWithID(p.pasted, {}, 0);
    ASSERT_GE(pastedRow, 0);
    EXPECT_EQ(list->selectedRow(), pastedRow);
    const QString pastedPath = p.folder + p.make(p.pasted)->FileName();
    EXPECT_EQ(page.shownPath(), pastedPath) << "the pane shows the new row";
    EXPECT_EQ(page.caption->Text(), p.threeRows);

    // Stored in the project folder, and still counted once every answer is in.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath(pastedPath)) && allRead(); }));
    EXPECT_EQ(page.caption->Text(), p.threeRows);
    EXPECT_EQ(page.shownPath(), pastedPath);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ListPasteTest,
    testing::Values(ListPage{"Macros", "RESOURCES", "macros/", Made<MacroResource>, 1, 2, 3, "3 macros"},
                    ListPage{"Groups", "RESOURCES", "groups/", Made<GroupResource>, 2, 5, 6, "3 groups"},
                    ListPage{"Timers", "TRIGGERS", "timers/", Made<TimerResource>, 1, 2, 3, "3 timers"},
                    ListPage{"Global Rules", "TRIGGERS", "rules/", Made<RuleResource>, 1, 2, 3, "3 rules"},
                    ListPage{"Timecode", "TRIGGERS", "timecode/", Made<TimecodeResource>, 1, 2, 3,
                             "3 Timecode Events"},
                    ListPage{"DMX", "TRIGGERS", "dmxtriggers/", Made<DMXTrigResource>, 1, 2, 3, "3 DMX triggers"},
                    // Cues are numbered in hundredths: a new one takes the next whole number.
                    ListPage{"Main", "Cues", "cues/Main/", MadeCue, 100, 250, 300, "3 cues"}),
    [](const testing::TestParamInfo<ListPage> &info) {
        QString name = QString::fromLatin1(info.param.item);
        name.remove(u' ');
        return name.toStdString();
    });

} // namespace
