// Paste as New on every page that lists show records: the new row is selected, its pane shows it, and
// the caption under the list counts it, at once and without a click on the row. (A number another
// client took meanwhile: RefusedNumberTest.)
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FileBytes.h"
#include "RecordPageTesting.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "panels/QVResourceListBox.h"

namespace {

using namespace EditorWindowTesting;
using namespace RecordPageTesting;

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

INSTANTIATE_TEST_SUITE_P(Pages, ListPasteTest, testing::ValuesIn(ListPages()),
                         [](const testing::TestParamInfo<ListPage> &info) { return ListPageName(info.param); });

} // namespace
