#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "UserChoices.h"
#include "controls/SuperSpriteButton.h"
#include "controls/rules/QVRuleView.h"
#include "panels/RuleRows.h"

// The rule rows as a page's panel holds them: which row a row's controls speak for, and that a
// closed row speaks for none.

namespace {

QString RuleRowsRule(const QString &action)
{
    return QStringLiteral("W:114") + QChar(31) + QChar(29) + QChar(29) + action;
}

class RuleRowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        owner.resize(600, 400);
        rows.MakeTemplates({124, 250, 408, 65}, {544, 250, 16, 16}, {544, 278, 16, 16});
        rows.AddPressed = [this](int row) { heard << QStringLiteral("add %1").arg(row); };
        rows.DeletePressed = [this](int row) { heard << QStringLiteral("delete %1").arg(row); };
        rows.RuleEdited = [this](int row, bool relayout) { heard << QStringLiteral("edit %1 %2").arg(row).arg(relayout); };
        rows.RowHeightChanged = [this] { heard << QStringLiteral("height"); };
        owner.show();
    }
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Rules shown one under another, as a panel places them.
    void Show(const QStringList &rules)
    {
        rows.Build(rules, nullptr);
        rows.Place(10);
    }

    static void Click(SuperSpriteButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8)); }

    QWidget owner;
    RuleRows rows{&owner};
    QStringList heard;
};

TEST_F(RuleRowsTest, ARowsControlsSpeakForTheirRowUntilTheRowIsClosed)
{
    Show({RuleRowsRule(QStringLiteral("T:")), RuleRowsRule(QStringLiteral("T:"))});
    ASSERT_EQ(rows.RowCount(), 2);
    heard.clear();
    QPointer<QVRuleView> view = rows.Views(2);
    QPointer<SuperSpriteButton> add = rows.AddButtons(2);
    QPointer<SuperSpriteButton> remove = rows.DeleteButtons(1);
    // "Next Cue" as the second rule's action; then AND, which gives the rule a line more.
    UserChoices::ChooseRuleMenuRow(view, &view->rule()->actions[0], 0, 4);
    UserChoices::ClickRuleRowButton(view, 0, QVRulePart::And);
    Click(add);
    Click(remove);
    EXPECT_EQ(heard, (QStringList{"edit 2 1", "height", "edit 2 1", "add 2", "delete 1"}));

    // Closed, from inside a handler as a refill does it: what the old row still raises goes nowhere.
    heard.clear();
    rows.Close();
    ASSERT_FALSE(view.isNull()) << "deleted only once control is back in the event loop";
    EXPECT_TRUE(view->isHidden());
    // A closed row is hidden and no user can reach it; a signal its own handler was still raising
    // when it closed is sent here by hand.
    emit view->UserChanged(true);
    emit view->SizeChanged();
    emit add->Action();
    emit remove->Action();
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
    EXPECT_EQ(rows.RowCount(), 0);

    // A rebuild's rows of the same numbers are new controls, heard as before: keys typed into the
    // macro number of its action.
    const QString macro = RuleRowsRule(QStringLiteral("T:902") + QChar(31) + QStringLiteral("3"));
    Show({macro});
    heard.clear();
    QVRuleView *rebuilt = rows.Views(1);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, view.data());
    UserChoices::TypeInRuleField(rebuilt, &rebuilt->rule()->actions[0], 1, "4");
    EXPECT_EQ(heard, QStringList{"edit 1 0"});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(add.isNull());
}

} // namespace
