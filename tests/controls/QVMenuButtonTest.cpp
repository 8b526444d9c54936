/*
 * Checks a menu button from its item text to the pop-up it opens: how lines become ids and labels,
 * how a label is found by id, and what a click asks, shows and selects. The click tests share a
 * fixture that puts the button inside nested widgets of a test window and reads the recorded
 * pop-ups from the one ScriptedUi instance. The menu runs inside the mouse press, so an answer has
 * to be queued in popupAnswers before the click. Without a queued answer the menu counts as
 * dismissed and the selection stays.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/QVMenuButton.h"

namespace {

// Item lines are parted by a carriage return, character 13. A line feed does not end a line.
const QChar CR(13);

QString Lines(const QStringList &lines)
{
    return lines.join(CR);
}

QStringList Texts(const QList<platform::PopupEntry> &entries)
{
    QStringList texts;
    for (const auto &entry : entries)
        texts << entry.text;
    return texts;
}

// Works the caption out from the button's public members, so a test using it checks the selection
// and the lookup, not the drawn pixels.
QString Caption(QVMenuButton &button)
{
    // The caption is the label StringForID finds unless MenuTitle says otherwise.
    const QString title = button.MenuTitle ? button.MenuTitle() : QString();
    return title.isEmpty() ? button.StringForID(button.selectedID()) : title;
}

} // namespace

TEST(QVMenuButtonItems, LinesReadAsIdAndLabel)
{
    struct Case {
        QString items;
        QList<QVMenuButton::Item> expected;
    };
    using I = QVMenuButton::Item;
    const Case cases[] = {
        {Lines({"Percent", "Decimal", "Hex"}), {I{0, "Percent"}, I{1, "Decimal"}, I{2, "Hex"}}},
        {Lines({"10|Universe Groups", "11|Local Channel Numbers", "-", "0|Percent (0..FL)"}),
         {I{10, "Universe Groups"}, I{11, "Local Channel Numbers"}, I{2, "-", true}, I{0, "Percent (0..FL)"}}},
        // Separators use up their line numbers.
        {Lines({"Input", "-", "P1", "P2", "P3", "-", "Output"}),
         {I{0, "Input"}, I{1, "-", true}, I{2, "P1"}, I{3, "P2"}, I{4, "P3"}, I{5, "-", true}, I{6, "Output"}}},
        // Fractions cut toward zero, negatives valid, a bar first or text before it keeps the line number.
        {Lines({"2.9|a", "-2.9|b", "|c", "x1|d", "5|e|f", "7|-"}),
         {I{2, "a"}, I{-2, "b"}, I{2, "c"}, I{3, "d"}, I{5, "e|f"}, I{7, "-", true}}},
        // A trailing carriage return is one more, empty line; a line feed stays in the text.
        {Lines({"a", ""}), {I{0, "a"}, I{1, ""}}},
        {QStringLiteral("a\n3|b"), {I{0, "b"}}},
        {QStringLiteral("4|a\nb"), {I{4, "a\nb"}}},
        // An id too large for 64 bits is no id: the line number stands.
        {Lines({"x", "99999999999999999999|big", "-9223372036854775808|least"}),
         {I{0, "x"}, I{1, "big"}, I{INT64_MIN, "least"}}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        const auto items = QVMenuButton::ParseItems(c.items);
        // A wrong count has to end the test here, because the loop below indexes both lists with
        // the same i.
        ASSERT_EQ(items.size(), c.expected.size()) << c.items.toStdString();
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, c.expected[i].id) << c.items.toStdString() << " line " << i;
            EXPECT_EQ(items[i].label, c.expected[i].label) << c.items.toStdString() << " line " << i;
            EXPECT_EQ(items[i].separator, c.expected[i].separator) << c.items.toStdString() << " line " << i;
        }
    }
}

TEST(QVMenuButtonItems, StringForIdFindsTheFirstNonSeparator)
{
    QVMenuButton button;
    // The line with id 3 is a separator, so looking up 3 finds nothing and gives "Unknown". Two
    // lines share id 4, and the earlier one wins.
    button.menuItems = Lines({"3|-", "4|Four", "4|Again"});
    EXPECT_EQ(button.StringForID(4), QStringLiteral("Four"));
    EXPECT_EQ(button.StringForID(3), QStringLiteral("Unknown"));
    button.menuItems = Lines({"3|-", "x", "y", "z", "3|Three"});
    EXPECT_EQ(button.StringForID(3), QStringLiteral("z")); // line 3 without an id comes first
    button.menuItems.clear();
    EXPECT_EQ(button.StringForID(0), QStringLiteral("Unknown"));
}

// The widgets belong to their Qt parents, so the fixture deletes none of them itself.
class QVMenuButtonClick : public testing::Test {
protected:
    void SetUp() override
    {
        // Every level has its own offset from its parent, so the expected menu position is right
        // only if all of them are added once.
        outer = new QWidget(window.get());
        outer->setGeometry(20, 30, 300, 200);
        inner = new QWidget(outer);
        inner->setGeometry(5, 7, 250, 100);
        button = new QVMenuButton(inner);
        button->setGeometry(11, 13, 140, 20);
        window.Show();
    }
    void Click() { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); }
    // Valid only after a click has opened a menu, since last() needs a list that is not empty.
    const ScriptedUi::Popup &LastPopup() const { return ScriptedUi::Instance().popups.last(); }

    ScriptedUi &ui = ScriptedUi::Instance();
    TestWindow window;
    QWidget *outer = nullptr;
    QWidget *inner = nullptr;
    QVMenuButton *button = nullptr;
};

TEST_F(QVMenuButtonClick, DefaultStatesCheckTheSelectedIdAndTheMenuOpensUnderTheButton)
{
    button->menuItems = Lines({"Percent", "Decimal", "Hex", "1|Again"});
    button->SetSelectedID(1);
    EXPECT_EQ(Caption(*button), QStringLiteral("Decimal"));
    Click();
    ASSERT_EQ(ui.popups.size(), 1);
    // Across, 20 + 5 + 11 = 36. Down, 30 + 7 + 13 = 50 is the button's top, plus its height of 20
    // and a gap of 3 gives 73.
    EXPECT_EQ(LastPopup().position, window->mapToGlobal(QPoint(20 + 5 + 11, 30 + 7 + 13 + 20 + 3)));
    EXPECT_EQ(Texts(LastPopup().entries), (QStringList{"Percent", "Decimal", "Hex", "Again"}));
    for (const auto &entry : LastPopup().entries)
        EXPECT_TRUE(entry.enabled);
    EXPECT_FALSE(LastPopup().entries[0].checked);
    EXPECT_TRUE(LastPopup().entries[1].checked);
    EXPECT_TRUE(LastPopup().entries[3].checked); // same id, both checked
    EXPECT_EQ(button->selectedID(), 1); // dismissed: nothing changes
}

TEST_F(QVMenuButtonClick, AChoiceSelectsUnlessUserSelectedTakesIt)
{
    button->menuItems = Lines({"10|Universe Groups", "11|Local Channel Numbers", "-", "0|Percent (0..FL)",
                               "1|Decimal (0..255)", "2|Hexadecimal (00..FF)"});
    button->SetSelectedID(2);
    EXPECT_EQ(Caption(*button), QStringLiteral("Hexadecimal (00..FF)"));
    QList<int64_t> offered;
    bool handled = false;
    // The handler reads handled by reference, so the same handler first declines a choice and
    // later takes it.
    button->UserSelected = [&](int64_t id) {
        offered << id;
        return handled;
    };
    // Answers are positions in the menu, not ids: position 0 is the line with id 10. The handler
    // returns false, so the button selects 10 itself.
    ui.popupAnswers.enqueue(0);
    Click();
    EXPECT_EQ(LastPopup().entries[2].text, QStringLiteral("-"));
    EXPECT_EQ(button->selectedID(), 10);
    EXPECT_EQ(Caption(*button), QStringLiteral("Universe Groups"));

    handled = true;
    // The separator at position 2 is counted, so position 4 is "Decimal (0..255)" with id 1. The
    // handler now returns true and the selection stays at 10.
    ui.popupAnswers.enqueue(4);
    Click();
    EXPECT_EQ(offered, (QList<int64_t>{10, 1}));
    EXPECT_EQ(button->selectedID(), 10);
}

TEST_F(QVMenuButtonClick, ItemStateCountsOnlyWhenItSaysSo)
{
    button->menuItems = Lines({"a", "b", "-", "c"});
    button->SetSelectedID(0);
    QList<int64_t> asked;
    bool decided = false;
    // Both flags arrive at fixed defaults, even for id 0, which is selected. The handler sets them
    // against what the button would show by itself, so it is visible whose states were used.
    button->ItemState = [&](int64_t id, bool &enabled, bool &checked) {
        asked << id;
        EXPECT_TRUE(enabled);
        EXPECT_FALSE(checked);
        enabled = id != 1;
        checked = id != 0;
        return decided;
    };
    button->ItemIcon = [](const QString &label, int64_t) {
        QImage icon(2, 2, QImage::Format_ARGB32);
        icon.fill(label == QLatin1String("c") ? Qt::red : Qt::transparent);
        return label == QLatin1String("c") ? icon : QImage();
    };
    Click();
    EXPECT_EQ(asked, (QList<int64_t>{0, 1, 3})); // never the separator
    auto entries = LastPopup().entries;
    // With false returned, what the handler wrote is dropped: id 1 stays enabled and only the
    // selected id 0 is checked.
    EXPECT_TRUE(entries[1].enabled);
    EXPECT_TRUE(entries[0].checked);
    EXPECT_FALSE(entries[3].checked);
    EXPECT_TRUE(entries[0].icon.isNull());
    EXPECT_EQ(entries[3].icon.pixelColor(0, 0), QColor(Qt::red));

    decided = true;
    Click();
    entries = LastPopup().entries;
    EXPECT_FALSE(entries[1].enabled);
    EXPECT_FALSE(entries[0].checked);
    EXPECT_TRUE(entries[1].checked);
    EXPECT_TRUE(entries[3].checked);
}

TEST_F(QVMenuButtonClick, BuildMenuRunsAtOpenAndBeforeEveryClickReadsTheList)
{
    int builds = 0;
    auto *fresh = new QVMenuButton(window.get());
    QObject::connect(fresh, &QVMenuButton::BuildMenu, [&] {
        ++builds;
        fresh->menuItems = Lines({"0|Input", "-", QStringLiteral("1|Playback %1").arg(builds), "-", "255|Output"});
    });
    fresh->setGeometry(0, 0, 92, 20);
    // The window is already visible, and Qt does not show a child added later until it is asked
    // to.
    fresh->show();
    EXPECT_EQ(builds, 1);
    fresh->SetSelectedID(255);
    EXPECT_EQ(Caption(*fresh), QStringLiteral("Output"));
    // The list is built again before the menu reads it, so the entry says "Playback 2" and not the
    // text from the first build.
    QTest::mouseClick(fresh, Qt::LeftButton);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(LastPopup().entries[2].text, QStringLiteral("Playback 2"));
    EXPECT_TRUE(LastPopup().entries[4].checked);
}

TEST_F(QVMenuButtonClick, PressedLookFromDownToUpAndTheFaceIsDrawn)
{
    button->menuItems = Lines({"One", "Two"});
    button->MenuTitle = [] { return QStringLiteral("Title"); };
    QImage normal = button->Render();
    EXPECT_EQ(normal.pixelColor(70, 10), QColor(0x44, 0x44, 0x44)); // fill in the middle
    EXPECT_EQ(normal.pixelColor(70, 0), QColor(0x88, 0x88, 0x88));  // border along the top
    // The arrow: t = 7, corners (128, 7), (134, 7), (131, 13).
    EXPECT_EQ(normal.pixelColor(131, 8), QColor(0xDD, 0xDD, 0xDD));

    bool highlightedDuringMenu = false;
    ui.popupAnswers.enqueue(-1);
    // ItemState is called while the button is being pressed, so it can record the look at that
    // moment. Returning false leaves the item states alone.
    button->ItemState = [&](int64_t, bool &, bool &) {
        highlightedDuringMenu = button->Highlighted();
        return false;
    };
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(highlightedDuringMenu);
    // The menu has closed by now, but the button keeps its pressed look until the mouse is
    // released.
    EXPECT_TRUE(button->Highlighted());
    EXPECT_EQ(button->Render().pixelColor(70, 10), QColor(0x88, 0x88, 0x88));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(button->Highlighted());
}
