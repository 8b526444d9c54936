#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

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
        rows.MakeTemplates({124, 250, 408, 65}, {544, 250, 16, 16}, {544, 278, 16, 16});
        rows.AddPressed = [this](int row) { heard << QStringLiteral("add %1").arg(row); };
        rows.DeletePressed = [this](int row) { heard << QStringLiteral("delete %1").arg(row); };
        rows.RuleEdited = [this](int row, bool relayout) { heard << QStringLiteral("edit %1 %2").arg(row).arg(relayout); };
        rows.RowHeightChanged = [this] { heard << QStringLiteral("height"); };
    }
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget owner;
    RuleRows rows{&owner};
    QStringList heard;
};

TEST_F(RuleRowsTest, ARowsControlsSpeakForTheirRowUntilTheRowIsClosed)
{
    rows.Build({RuleRowsRule(QStringLiteral("T:")), RuleRowsRule(QStringLiteral("T:"))}, nullptr);
    ASSERT_EQ(rows.RowCount(), 2);
    heard.clear();
    QPointer<QVRuleView> view = rows.Views(2);
    QPointer<SuperSpriteButton> add = rows.AddButtons(2);
    QPointer<SuperSpriteButton> remove = rows.DeleteButtons(1);
    emit view->UserChanged(true);
    emit view->SizeChanged();
    emit add->Action();
    emit remove->Action();
    EXPECT_EQ(heard, (QStringList{"edit 2 1", "height", "add 2", "delete 1"}));

    // Closed, from inside a handler as a refill does it: what the old row still raises goes nowhere.
    heard.clear();
    rows.Close();
    ASSERT_FALSE(view.isNull()) << "deleted only once control is back in the event loop";
    EXPECT_TRUE(view->isHidden());
    emit view->UserChanged(true);
    emit view->SizeChanged();
    emit add->Action();
    emit remove->Action();
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
    EXPECT_EQ(rows.RowCount(), 0);

    // A rebuild's rows of the same numbers are new controls, heard as before.
    rows.Build({RuleRowsRule(QStringLiteral("T:"))}, nullptr);
    heard.clear();
    ASSERT_NE(rows.Views(1), nullptr);
    EXPECT_NE(rows.Views(1), view.data());
    emit rows.Views(1)->UserChanged(false);
    EXPECT_EQ(heard, QStringList{"edit 1 0"});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(add.isNull());
}

} // namespace
