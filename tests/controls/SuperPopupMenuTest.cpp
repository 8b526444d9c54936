#include <QAbstractItemView>
#include <functional>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "controls/SuperPopupMenu.h"

namespace {

QString Lines(std::initializer_list<const char *> lines)
{
    QStringList list;
    for (const char *line : lines)
        list.append(QString::fromUtf8(line));
    return list.join(QChar(13));
}

class SuperPopupMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        menu = new SuperPopupMenu(window.get());
        menu->setGeometry(10, 10, 200, 24);
        menu->itemList = Lines({"0|Off", "-", "1|sACN", "4|Art-Net"});
        window.Show();
    }

    void TearDown() override { Dismiss(); }

    void Dismiss()
    {
        menu->hidePopup();
        ASSERT_TRUE(waitUntil([this] { return !menu->view()->isVisible() && !QApplication::activePopupWidget(); }));
    }

    // Presses the closed menu, as the user does to open it.
    void Press() { QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, 12)); }

    // Presses the menu and picks the row in the open list.
    void Pick(int row)
    {
        Press();
        ASSERT_TRUE(waitUntil([this] { return menu->view()->isVisible(); }));
        QAbstractItemView *view = menu->view();
        // Hover the row, then take it with Return (a click right after the opening press is
        // swallowed by the combo box, as a real quick release would be).
        QRect r = view->visualRect(view->model()->index(row, 0));
        // From elsewhere first: a move to where the pointer already is gives no hover.
        QTest::mouseMove(view->viewport(), r.center() + QPoint(0, r.height()));
        QTest::mouseMove(view->viewport(), r.center());
        ASSERT_TRUE(waitUntil([view, row] { return view->currentIndex().row() == row; }));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([this] { return !menu->view()->isVisible(); }));
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < menu->ListCount(); ++i)
            rows.append(menu->IsSeparatorRow(i) ? QStringLiteral("-") : menu->RowText(i));
        return rows;
    }

    TestWindow window;
    SuperPopupMenu *menu = nullptr;
};

TEST_F(SuperPopupMenuTest, RowsComeFromIdLinesAndAreSelectedById)
{
    QSignalSpy user(menu, &SuperPopupMenu::UserChanged);
    EXPECT_EQ(Rows(), QStringList({"Off", "-", "sACN", "Art-Net"}));
    EXPECT_EQ(menu->ListIndex(), -1);
    EXPECT_EQ(menu->RowTag(1), platform::PopupMenu::SeparatorID);
    menu->itemIndex(4);
    EXPECT_EQ(menu->ListIndex(), 3);
    EXPECT_EQ(menu->itemIndex(), 4);
    EXPECT_EQ(user.count(), 0);
}

TEST_F(SuperPopupMenuTest, IdsOfOddLines)
{
    struct Case {
        const char *line;
        const char *label;
        int64_t id;
    };
    const Case cases[] = {{"abc|Label", "Label", 3}, {"|Label", "Label", 3}, {"2.9|x", "x", 2},
                          {"-2|???: ", "???: ", -2}, {"9999|", "", 9999},    {"Sunset", "Sunset", 3}};
    for (const Case &c : cases) {
        menu->BuildMenu(Lines({"a", "b", "c", c.line}));
        EXPECT_EQ(menu->RowText(3), QString::fromUtf8(c.label)) << c.line;
        EXPECT_EQ(menu->RowTag(3), c.id) << c.line;
    }
    menu->BuildMenu(Lines({"At", "5|-", "Sunset"}));
    EXPECT_EQ(menu->RowTag(0), 0);
    EXPECT_TRUE(menu->IsSeparatorRow(1));
    EXPECT_EQ(menu->RowTag(1), platform::PopupMenu::SeparatorID);
    EXPECT_EQ(menu->RowTag(2), 2);
}

TEST_F(SuperPopupMenuTest, PickingARowRaisesUserChangedOnce)
{
    menu->itemIndex(0);
    QSignalSpy user(menu, &SuperPopupMenu::UserChanged);
    QSignalSpy change(menu, &platform::PopupMenu::Change);
    Pick(3);
    EXPECT_EQ(menu->itemIndex(), 4);
    EXPECT_EQ(user.count(), 1);
    EXPECT_EQ(change.count(), 1);
}

TEST_F(SuperPopupMenuTest, UnknownValueShowsAsAnExtraRowUntilAnItemIsChosen)
{
    QSignalSpy user(menu, &SuperPopupMenu::UserChanged);
    menu->itemIndex(7);
    EXPECT_EQ(menu->itemIndex(), -1);
    EXPECT_EQ(user.count(), 0);

    Press();
    ASSERT_TRUE(waitUntil([this] { return menu->view()->isVisible(); }));
    EXPECT_EQ(Rows(), QStringList({"* Undefined * (7)", "-", "Off", "-", "sACN", "Art-Net"}));
    EXPECT_EQ(menu->rowOffset(), 2);
    Dismiss();

    // Choosing the unknown row leaves nothing selected and tells nobody.
    menu->SetListIndex(0);
    EXPECT_EQ(menu->ListIndex(), -1);
    EXPECT_EQ(user.count(), 0);

    Pick(2);
    EXPECT_EQ(menu->itemIndex(), 0);
    EXPECT_EQ(user.count(), 1);

    Press();
    Dismiss();
    EXPECT_EQ(Rows(), QStringList({"Off", "-", "sACN", "Art-Net"}));
    EXPECT_EQ(menu->rowOffset(), 0);
    EXPECT_EQ(menu->ListIndex(), 0);
    EXPECT_EQ(user.count(), 1);
}

TEST_F(SuperPopupMenuTest, MinusOneSelectsTheFirstSeparatorOrShowsAsUnknown)
{
    menu->itemIndex(-1);
    EXPECT_EQ(menu->ListIndex(), 1);
    EXPECT_EQ(menu->itemIndex(), platform::PopupMenu::SeparatorID);
    EXPECT_EQ(menu->currentText(), QString());

    menu->BuildMenu(Lines({"0|A", "1|B"}));
    menu->itemIndex(-1);
    EXPECT_EQ(menu->ListIndex(), -1);
    Press();
    Dismiss();
    EXPECT_EQ(menu->RowText(0), QStringLiteral("* Undefined * (-1)"));
}

TEST_F(SuperPopupMenuTest, ASeparatorChosenIsUndone)
{
    menu->itemIndex(1);
    Press();
    Dismiss();
    QSignalSpy user(menu, &SuperPopupMenu::UserChanged);
    QSignalSpy change(menu, &platform::PopupMenu::Change);
    menu->SetListIndex(1);
    EXPECT_EQ(menu->itemIndex(), 1);
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(user.count(), 0);
}

TEST_F(SuperPopupMenuTest, CodeChangesNeverRaiseUserChanged)
{
    QSignalSpy user(menu, &SuperPopupMenu::UserChanged);
    menu->itemIndex(1);
    menu->ClearSelection();
    menu->SelectSeparatorItem();
    EXPECT_EQ(menu->ListIndex(), 1);
    menu->disableChangeEvents(1);
    menu->SetListIndex(3);
    menu->disableChangeEvents(0);
    menu->RebuildMenu(QStringLiteral("0|Off•1|sACN"), QStringLiteral("•"));
    menu->ReplaceRow(0, QStringLiteral("None"));
    menu->xAddRow(QStringLiteral("9|More"));
    EXPECT_EQ(user.count(), 0);

    // By name it counts as the user's choice.
    menu->SelectItemByName(QStringLiteral("SACN"));
    EXPECT_EQ(menu->itemIndex(), 1);
    EXPECT_EQ(user.count(), 1);
}

TEST_F(SuperPopupMenuTest, RebuildKeepsTheSelectedIdAndDropsUnknownRows)
{
    menu->itemIndex(1);
    menu->RebuildMenu(QStringLiteral("4|Art-Net•1|sACN"), QStringLiteral("•"));
    EXPECT_EQ(menu->ListIndex(), 1);
    EXPECT_EQ(menu->itemList, Lines({"4|Art-Net", "1|sACN"}));

    menu->itemIndex(8);
    Press();
    Dismiss();
    ASSERT_EQ(menu->rowOffset(), 2);
    menu->RebuildMenu(QStringLiteral("0|A•1|B"), QStringLiteral("•"));
    EXPECT_EQ(Rows(), QStringList({"A", "B"}));
    EXPECT_EQ(menu->rowOffset(), 0);
    Press();
    Dismiss();
    // The value shown before the rebuild is still the one no row offers.
    EXPECT_EQ(menu->RowText(0), QStringLiteral("* Undefined * (8)"));
}

// A menu cleared by code, or built afresh, shows no value: pressed, it offers its own rows only.
TEST_F(SuperPopupMenuTest, AClearedMenuOffersNoUndefinedRow)
{
    struct Case {
        const char *what;
        std::function<void(SuperPopupMenu *)> clear;
    };
    const Case cases[] = {
        {"never given a value", [](SuperPopupMenu *) {}},
        {"cleared after an unknown value", [](SuperPopupMenu *m) { m->itemIndex(7); m->ClearSelection(); }},
        {"cleared after a known value", [](SuperPopupMenu *m) { m->itemIndex(4); m->ClearSelection(); }},
        {"built afresh after an unknown value", [](SuperPopupMenu *m) { m->itemIndex(7); m->BuildMenu(m->itemList); }},
        {"rebuilt while cleared", [](SuperPopupMenu *m) { m->ClearSelection(); m->RebuildMenu(m->itemList, {}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        menu->BuildMenu(menu->itemList);
        c.clear(menu);
        Press();
        ASSERT_TRUE(waitUntil([this] { return menu->view()->isVisible(); }));
        EXPECT_EQ(Rows(), QStringList({"Off", "-", "sACN", "Art-Net"}));
        EXPECT_EQ(menu->rowOffset(), 0);
        Dismiss();
        EXPECT_EQ(menu->itemIndex(), -1);
    }
}

TEST_F(SuperPopupMenuTest, ReplaceRowKeepsTagAndSelection)
{
    menu->itemIndex(4);
    menu->ReplaceRow(3, QStringLiteral("Art-Net 4"));
    EXPECT_EQ(menu->RowText(3), QStringLiteral("Art-Net 4"));
    EXPECT_EQ(menu->itemIndex(), 4);
    for (int64_t row : {int64_t(-1), int64_t(4)}) {
        menu->ReplaceRow(row, QStringLiteral("x"));
        EXPECT_EQ(Rows(), QStringList({"Off", "-", "sACN", "Art-Net 4"}));
    }
}

TEST_F(SuperPopupMenuTest, OwnerMouseDownThatAnswersTrueKeepsTheMenuClosedAndUnchanged)
{
    int presses = 0;
    menu->MouseDown = [&](int, int) {
        ++presses;
        return true;
    };
    Press();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(menu->view()->isVisible());
    EXPECT_EQ(menu->rowOffset(), 0);
}

TEST_F(SuperPopupMenuTest, SpecialIdShowsASeparatorAfterItIsChosen)
{
    menu->specialSeparatorID = 9;
    menu->BuildMenu(Lines({"0|A", "-", "9|Custom"}));
    menu->itemIndex(0);
    QSignalSpy user(menu, &SuperPopupMenu::UserChanged);
    Pick(2);
    EXPECT_EQ(user.count(), 1);
    EXPECT_EQ(menu->itemIndex(), platform::PopupMenu::SeparatorID);
    Press();
    EXPECT_EQ(menu->itemIndex(), 9);
    Dismiss();
}

TEST_F(SuperPopupMenuTest, KeysOpenTheMenuInsteadOfChangingTheChoice)
{
    menu->itemIndex(0);
    menu->setFocus();
    QSignalSpy user(menu, &SuperPopupMenu::UserChanged);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_TRUE(waitUntil([this] { return menu->view()->isVisible(); }));
    // Down steps over the separator.
    QTest::keyClick(menu->view(), Qt::Key_Down);
    QTest::keyClick(menu->view(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return !menu->view()->isVisible(); }));
    EXPECT_EQ(menu->itemIndex(), 1);
    EXPECT_EQ(user.count(), 1);
}

} // namespace
