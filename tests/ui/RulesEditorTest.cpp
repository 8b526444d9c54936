// The Global Rules page: the list of the show's rule files with each rule's sentence, the rule pane
// and its growing rule view, and storing rules on a device's card with the stations' reload.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "NumberedPageTesting.h"
#include "UiTesting.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRuleView.h"
#include "editors/rules/RulePropertiesPanel.h"
#include "editors/rules/RulesEditorPanel.h"
#include "model/QVRule.h"
#include "model/RuleResource.h"
#include "panels/ScrollContainer.h"

namespace {

using namespace EditorWindowTesting;

const QString kRulesPagePoweredOn = QStringLiteral("W:101\x1f" "1\x1d\x1dT:");
// A whenever phrase, a condition and three actions: a view taller than the pane's first height.
const QString kRulesPageLongRule = QStringLiteral("W:101\x1f" "1\x1d" "A:501\x1f" "1\x1eo:502\x1dT:901\x1fGO 1\x1eT:902\x1et:913");

QByteArray RulesPageRecord(const QString &name, const QString &rule = kRulesPagePoweredOn)
{
    RuleResource made;
    made.name = name;
    made.ruleStr = rule;
    return made.StringValue();
}

RuleResource RulesPageRead(const QByteArray &record)
{
    RuleResource rule(-1);
    rule.StringValue(record);
    return rule;
}

class RulesEditorTest : public NumberedPageTesting::NumberedPageTest<RulesEditorPanel> {
protected:
    RulesEditorTest() : NumberedPageTest("rules", "rule") {}
    QByteArray CardRecord(int64_t, const QString &name) const override { return RulesPageRecord(name); }

    static RulesEditorPanel *ShowRules(EditorWindow *window)
    {
        window->SelectItemByName("Global Rules", "TRIGGERS");
        return qobject_cast<RulesEditorPanel *>(CurrentPage(window));
    }
    QByteArray Card(int64_t number) const { return server.ReadFile(CardPath(number)); }
    bool OnCard(int64_t number) const { return server.Exists(CardPath(number)); }
};

TEST_F(RulesEditorTest, TheListShowsEachRuleFileWithTheSentenceOfItsTrigger)
{
    Project project;
    project.Write("rules/3.rule", RulesPageRecord("Power"));
    project.Write("rules/4.RULE", RulesPageRecord("Shouting", kRulesPageLongRule));
    project.Write("rules/5.macro", RulesPageRecord("Wrong kind"));
    project.Write("rules/6.rule", "not a rule");
    project.Write("rules/8.rule", RulesPageRecord("Broken", "W:101\x1d"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    RulesEditorPanel *page = ShowRules(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    EXPECT_EQ(page->TitleLabel->text(), "Global Rules");
    // The file that holds no rule is a row that could not be read.
    EXPECT_EQ(page->ListCaption->Text(), "4 rules (1 could not be read)");
    EXPECT_EQ(page->ObjectList->Heading(3), "Details");

    EXPECT_EQ(page->ObjectList->Cell(Row(page, 3), 2), "Power");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 3), 3), "Whenever The System Has Powered On");
    // Listed whatever the case of its extension (read where the card ignores case, as a device's does).
    EXPECT_GE(Row(page, 4), 0);
    // A text that is no rule: listed, with no sentence.
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 8), 2), "Broken");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 8), 3), "");
    // A file that is no rule: its number in orange, nothing else.
    const int bad = Row(page, 6);
    EXPECT_EQ(page->ObjectList->Cell(bad, 2), "");
    EXPECT_EQ(page->ObjectList->Cell(bad, 3), "");
    const QImage listed = ListPicture(page);
    EXPECT_GT(PixelsOf(listed, CellArea(page, bad, 1), QColor(0xFF, 0x80, 0x00)), 0);
    // The live column offers nothing to run: dots only, even under the pointer.
    Hover(page->ObjectList->viewport(), CellCentre(page, 0, 0));
    EXPECT_EQ(page->ObjectList->hoverColumn, -1);
    const QRect first = CellArea(page, 0, 0);
    EXPECT_EQ(ListPicture(page).pixelColor(first.left() + 11, first.top() + 8), QColor(0x44, 0x44, 0x44));
}

TEST_F(RulesEditorTest, ANewRuleIsStoredWithItsRecordAndTheStationsReloadOncePerFile)
{
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    // No rules: the shared show's own are taken away.
    QDir(server.SdCard() + "/shows/Demo/rules").removeRecursively();
    server.MakeFolder("shows/Demo/rules");
    RulesEditorPanel *page = ShowRules(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 0) && !page->LoadIndicator->isVisible(); }));
    EXPECT_EQ(page->ListCaption->Text(), "No Rules (Click \"+\" to add a new Rule)");

    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 1);
    RulePropertiesPanel *pane = page->propertiesPanel;
    EXPECT_EQ(pane->NumberField->Text(), "1");
    EXPECT_EQ(pane->NameField->Text(), "Untitled Rule");
    ASSERT_TRUE(pane->RuleView->rule());
    EXPECT_TRUE(pane->RuleView->isVisibleTo(pane));
    EXPECT_EQ(pane->RuleView->rule()->actions.size(), 1) << "one empty action to fill in";
    EXPECT_TRUE(pane->NumberField->hasFocus());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(1) && AllRead(page, 1) && Commands("LOAD+STATIONS") == 1; }));
    QByteArray record("R1");
    record += QByteArray(30, '\0');
    record += "Untitled Rule";
    record += '\0';
    record += "W:\x1d\x1dT:";
    record += '\0';
    EXPECT_EQ(Card(1), record);

    // A new number: stored there, the old file deleted, a reload for each.
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList->selectedRow() == Row(page, 1) && pane->mRule; }));
    Retype(pane->NumberField, "2");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1), 1), "00000001/2");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(2) && !OnCard(1) && AllRead(page, 1); }));
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+STATIONS") == 3; }));
    EXPECT_EQ(RulesPageRead(Card(2)).name, "Untitled Rule");
}

TEST_F(RulesEditorTest, ARuleThatCannotBeShownIsStoredAgainUnchanged)
{
    const QString unreadable = QStringLiteral("W:101\x1d");
    Project project;
    project.Write("rules/8.rule", RulesPageRecord("Broken", unreadable));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    RulesEditorPanel *page = ShowRules(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    ASSERT_TRUE(Select(page, 8));
    RulePropertiesPanel *pane = page->propertiesPanel;
    EXPECT_FALSE(pane->RuleView->isVisibleTo(pane));
    EXPECT_TRUE(pane->BadRuleLabel->isVisibleTo(pane));
    EXPECT_EQ(pane->BadRuleLabel->text(), "This rule cannot be shown.");

    Retype(pane->NameField, "Mended name");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1) && !page->touched(); }));
    QFile file(project.dir.filePath("rules/8.rule"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), RulesPageRecord("Mended name", unreadable));
}

TEST_F(RulesEditorTest, AChoiceInTheRuleViewEditsTheRuleWithoutRebuildingTheView)
{
    Project project;
    project.Write("rules/1.rule", RulesPageRecord("Power"));
    project.Write("rules/2.rule", RulesPageRecord("Long", kRulesPageLongRule));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    RulesEditorPanel *page = ShowRules(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ASSERT_TRUE(Select(page, 1));
    RulePropertiesPanel *pane = page->propertiesPanel;
    QVRuleView *view = pane->RuleView;
    QVRule *shown = view->rule();
    ASSERT_TRUE(shown);
    const int smallHeight = pane->height();
    EXPECT_EQ(smallHeight, std::max(213, view->y() + view->height() + 12));
    EXPECT_EQ(page->ScrollView->contentHeight(), smallHeight);

    // A menu choice of the first action's command, as the view makes it.
    ASSERT_FALSE(shown->actions.isEmpty());
    view->ChangeData(&shown->actions[0], 0, QStringLiteral("902"), true);
    EXPECT_EQ(view->rule(), shown) << "the view keeps the rule it is editing";
    EXPECT_EQ(pane->mRule->ruleStr, shown->StringValue());
    EXPECT_NE(pane->mRule->ruleStr, kRulesPagePoweredOn);
    EXPECT_TRUE(page->touched());
    // Typing into a part: the same.
    view->ChangeData(&shown->actions[0], 1, QStringLiteral("x"), false);
    EXPECT_EQ(view->rule(), shown);
    EXPECT_EQ(pane->mRule->ruleStr, shown->StringValue());

    // The row is stored on leaving it; the longer rule grows the pane and the scroll range with it.
    const QString edited = pane->mRule->ruleStr;
    ASSERT_TRUE(Select(page, 2));
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    EXPECT_GT(view->height(), 65);
    EXPECT_EQ(pane->height(), std::max(213, view->y() + view->height() + 12));
    EXPECT_GT(pane->height(), smallHeight);
    EXPECT_EQ(page->ScrollView->contentHeight(), pane->height());
    QFile file(project.dir.filePath("rules/1.rule"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(RulesPageRead(file.readAll()).ruleStr, edited);
}

} // namespace
