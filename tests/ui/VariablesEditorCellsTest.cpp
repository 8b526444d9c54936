// Editing the Variables page in place: the keys of a name, Tab and Shift-Tab, the name rules, and the
// commands that change the device's live variables at once.
#include <algorithm>

#include "Pixels.h"
#include "VariablesEditorTesting.h"
#include "controls/SuperSpriteButton.h"

using namespace VariablesEditorTesting;

namespace {

const QByteArray kThreeVariables =
    "variables = ( { name = \"alpha\"; value = \"1\"; }, { name = \"beta\"; value = \"\"; non-volatile = true; },"
    " { name = \"gamma\"; value = \"3\"; non-volatile = true; } );\n";

// A reply as the device sends it: the literal's bytes without its closing NUL.
template <size_t N> QByteArray VariablesReply(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

class VariablesCells : public PageTest {
protected:
    // The page with kThreeVariables, the activation's poll answered with the reply given.
    VariablesEditorPanel *OpenThree(const QByteArray &reply = QByteArray("OK"))
    {
        fake.Script("/get.cgi?req=var", reply);
        auto *page = Open<VariablesEditorPanel>(kThreeVariables);
        EXPECT_TRUE(PollAnswered());
        return page;
    }
    // Ends the open edit with Enter.
    static void Enter(VariablesEditorPanel *page)
    {
        ASSERT_TRUE(page->List->ActiveCell());
        QTest::keyClick(page->List->ActiveCell(), Qt::Key_Enter);
    }
    static void Type(VariablesEditorPanel *page, const QString &text)
    {
        ASSERT_TRUE(page->List->ActiveCell());
        page->List->ActiveCell()->selectAll();
        QTest::keyClicks(page->List->ActiveCell(), text);
    }
    // Sends one more request and waits until it and every one before it has arrived, so a command
    // that was to be sent has arrived too.
    QStringList CommandsOnceQuiet()
    {
        live->RequestSetKeepAlive(1, nullptr, 0);
        EXPECT_TRUE(waitUntil([&] { return fake.Targets().contains("/set.cgi?dst=keep-alive&time=1"); }));
        EXPECT_TRUE(Settled());
        return Commands();
    }
};

TEST_F(VariablesCells, ANameTakesOnlyNameCharactersAndAValueTakesAnything)
{
    auto *page = OpenThree();
    page->ListboxEditCell(0, 0, true);
    QLineEdit *editor = page->List->ActiveCell();
    ASSERT_TRUE(editor);
    editor->setText("");
    const int beeps = ScriptedUi::Instance().beeps;
    QTest::keyClicks(editor, "a b.c-_9");
    EXPECT_EQ(editor->text(), "abc-_9");
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 2);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(page->List->ActiveCell(), editor) << "Return neither reaches a name nor ends its edit";
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 3);
    Enter(page);
    EXPECT_EQ(page->mEditingRow, -1);

    const int row = page->RowForVariable("gamma");
    page->ListboxEditCell(row, 1, true);
    Type(page, "a b.c");
    Enter(page);
    EXPECT_EQ(page->List->Cell(page->RowForVariable("gamma"), 1), "a b.c");
}

struct TabCase {
    const char *name;
    bool liveColumn;
    bool shift;
    int fromRow, fromColumn;
    int toRow, toColumn;
};

class VariablesTab : public VariablesCells, public testing::WithParamInterface<TabCase> {};

TEST_P(VariablesTab, MovesTheEditorAlongTheRowsAndWrapsAround)
{
    const TabCase &c = GetParam();
    auto *page = OpenThree();
    page->ShowLiveColumn(c.liveColumn);
    page->ListboxEditCell(c.fromRow, c.fromColumn, true);
    ASSERT_EQ(page->mEditingRow, c.fromRow);
    ScriptedUi::Instance().modifiers = c.shift ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(page->List->ActiveCell(), c.shift ? Qt::Key_Backtab : Qt::Key_Tab,
                    c.shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(page->mEditingRow, c.toRow);
    EXPECT_EQ(page->mEditingColumn, c.toColumn);
    EXPECT_TRUE(page->List->IsEditing());
}

INSTANTIATE_TEST_SUITE_P(All, VariablesTab,
                         testing::Values(TabCase{"NameToDefault", true, false, 1, 0, 1, 1},
                                         TabCase{"DefaultToCurrentWhenShown", true, false, 1, 1, 1, 2},
                                         TabCase{"DefaultToNextNameWhenHidden", false, false, 1, 1, 2, 0},
                                         TabCase{"LastRowWrapsToTheFirst", false, false, 2, 1, 0, 0},
                                         TabCase{"ShiftFromTheFirstNameWhenHidden", false, true, 0, 0, 2, 1},
                                         TabCase{"ShiftFromTheFirstNameWhenShown", true, true, 0, 0, 2, 2},
                                         TabCase{"ShiftWithinARow", true, true, 1, 2, 1, 1}),
                         [](const testing::TestParamInfo<TabCase> &info) { return std::string(info.param.name); });

TEST_F(VariablesCells, TabFromAnEmptyOrTakenNameBeepsAndStays)
{
    auto *page = OpenThree();
    for (const QString &name : {QString(), QStringLiteral("GAMMA")}) {
        SCOPED_TRACE(name.toStdString());
        page->ListboxEditCell(0, 0, true);
        page->List->ActiveCell()->setText(name);
        const int beeps = ScriptedUi::Instance().beeps;
        QTest::keyClick(page->List->ActiveCell(), Qt::Key_Tab);
        EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1);
        EXPECT_EQ(page->mEditingRow, 0);
        EXPECT_EQ(page->mEditingColumn, 0);
        page->List->ActiveCell()->setText("alpha");
        Enter(page);
    }
    EXPECT_EQ(page->List->ListCount(), 3);
}

TEST_F(VariablesCells, ANewVariableIsKeptOnlyWithAFreeName)
{
    auto *page = OpenThree();
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(page->List->ListCount(), 4);
    EXPECT_EQ(page->mEditingColumn, 0);
    EXPECT_EQ(RowText(page, page->mEditingRow), "|(none)|(none)|-");
    const int beeps = ScriptedUi::Instance().beeps;
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(page->List->ListCount(), 4) << "no second row while the first has no name";
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1);
    Enter(page);
    EXPECT_EQ(page->List->ListCount(), 3) << "a new row left without a name goes";

    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    Type(page, "BeTa");
    Enter(page);
    EXPECT_EQ(page->List->ListCount(), 3) << "a name another row has, in any case, drops the row";

    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    Type(page, "-dash");
    Enter(page);
    ASSERT_EQ(page->List->ListCount(), 4);
    EXPECT_EQ(page->List->Cell(0, 0), "-dash") << "sorted into place";
    EXPECT_EQ(page->List->selectedRow(), 0);
    // A name with a leading hyphen is a row like any other: it can be clicked.
    page->List->setSelectedRow(-1);
    QTest::mouseClick(page->List->viewport(), Qt::LeftButton, {},
                      QPoint(20, page->List->HeadingHeight() + page->List->DefaultRowHeight() / 2));
    EXPECT_EQ(page->List->selectedRow(), 0);
}

TEST_F(VariablesCells, EndingEditsSendsTheExactCommandsAndNothingForTheRowsOwnName)
{
    // The device reports alpha as "ALPHA" with 5 and beta with 2; gamma is not reported.
    auto *page = OpenThree(VariablesReply("ALPHA\0" "5\0" "beta\0" "2\0"));
    ASSERT_EQ(Rows(page), QStringList({"alpha|1|5|-", "beta|(none)|2|x", "gamma|3|(none)|x"}));
    ASSERT_FALSE(page->touched());

    // A new current value.
    page->ListboxEditCell(1, 2, true);
    Type(page, "7");
    Enter(page);
    ASSERT_TRUE(CommandArrived("\"beta\"=\"7\""));
    EXPECT_FALSE(page->touched()) << "a current value is not kept in the file";

    // A default value where the device has none sets the device too; where it has one, not.
    page->ListboxEditCell(2, 1, true);
    Type(page, "9");
    Enter(page);
    ASSERT_TRUE(CommandArrived("\"gamma\"=\"9\""));
    EXPECT_EQ(RowText(page, 2), "gamma|9|9|x");
    page->ListboxEditCell(0, 1, true);
    Type(page, "4");
    Enter(page);

    // Renaming to the reported name in another case, or keeping the name: nothing to rename.
    page->ListboxEditCell(0, 0, true);
    Type(page, "Alpha");
    Enter(page);
    // Renaming beta clears the name the device reported; the row moves to its place and stays chosen.
    page->ListboxEditCell(1, 0, true);
    Type(page, "aardvark");
    Enter(page);
    ASSERT_TRUE(CommandArrived("\"aardvark\"=\"7\";\"beta\"=\"\""));
    EXPECT_EQ(page->List->Cell(0, 0), "aardvark");
    EXPECT_EQ(page->List->selectedRow(), 0);
    EXPECT_EQ(CommandsOnceQuiet(),
              QStringList({"\"beta\"=\"7\"", "\"gamma\"=\"9\"", "\"aardvark\"=\"7\";\"beta\"=\"\""}));
}

TEST_F(VariablesCells, AQuoteOrLineBreakIsNeverSentAsACommand)
{
    // A name from the file may hold a line break; a typed value may hold quotes.
    auto *page = Open<VariablesEditorPanel>("variables = ( { name = \"two\\x0Alines\"; value = \"\"; "
                                            "non-volatile = true; }, { name = \"plain\"; value = \"1\"; } );\n");
    ASSERT_TRUE(PollAnswered());
    const int broken = page->RowForVariable("two\nlines");
    ASSERT_GE(broken, 0);
    ScriptedUi &ui = ScriptedUi::Instance();
    const qsizetype told = ui.CountOf("message");
    page->ListboxEditCell(broken, 1, true);
    Type(page, "5");
    Enter(page);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }));
    EXPECT_TRUE(ui.calls.last().detail.startsWith("Its name holds a line break")) << ui.calls.last().detail.toStdString();
    page->ListboxEditCell(page->RowForVariable("plain"), 2, true);
    Type(page, "say \"hi\";\"reboot\"=\"");
    Enter(page);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 2; }));
    EXPECT_TRUE(ui.calls.last().detail.startsWith("Its value holds a quotation mark")) << ui.calls.last().detail.toStdString();
    EXPECT_EQ(page->List->Cell(page->RowForVariable("plain"), 2), "say \"hi\";\"reboot\"=\"")
        << "the edit stays in the list";
    EXPECT_TRUE(CommandsOnceQuiet().isEmpty());
}

TEST_F(VariablesCells, DeleteClearsOnlyTheVariablesTheDeviceHasAndDisablesItself)
{
    auto *page = OpenThree(VariablesReply("alpha\0" "5\0" "gamma\0" "6\0"));
    ASSERT_EQ(Rows(page), QStringList({"alpha|1|5|-", "beta|(none)|(none)|x", "gamma|3|6|x"}));
    // Chosen by the user: the Delete button follows.
    QTest::mouseClick(page->List->viewport(), Qt::LeftButton, {},
                      QPoint(20, page->List->HeadingHeight() + page->List->DefaultRowHeight() / 2));
    EXPECT_TRUE(page->DeleteButton->isEnabled());
    page->List->SetSelected(1, true);
    page->List->SetSelected(2, true);
    page->DeleteSelectedRows();
    EXPECT_EQ(page->List->ListCount(), 0);
    EXPECT_FALSE(page->DeleteButton->isEnabled());
    QStringList commands = CommandsOnceQuiet();
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(commands, QStringList({"\"alpha\"=\"\"", "\"gamma\"=\"\""}));
    EXPECT_TRUE(page->touched());
}

TEST_F(VariablesCells, TheHeadingDoesNotChangeTheOrder)
{
    auto *page = OpenThree();
    QTest::mouseClick(page->List->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    QTest::mouseClick(page->List->viewport(), Qt::LeftButton, {}, QPoint(20, 18));
    EXPECT_EQ(page->List->SortedColumn(), 0);
    EXPECT_EQ(page->List->ColumnSortDirection(0), platform::ListBox::SortAscending);
    EXPECT_EQ(page->List->Cell(0, 0), "alpha");
    EXPECT_EQ(page->List->Cell(2, 0), "gamma");
}

TEST_F(VariablesCells, NoneIsDrawnInGreyItalicsAndADifferentCurrentValueInBold)
{
    auto *page = OpenThree(VariablesReply("alpha\0" "ONE\0" "gamma\0" "3\0"));
    page->List->SetCell(0, 1, "one");
    page->resize(561, 403);
    const QImage shot = page->List->grab().toImage();
    const int rowHeight = page->List->DefaultRowHeight();
    const auto cell = [&](int row, int column) {
        return QRect(page->List->ColumnLeft(column), page->List->HeadingHeight() + row * rowHeight,
                     page->List->ColumnWidth(column), rowHeight)
            .adjusted(1, 1, -1, -1);
    };
    // beta: "(none)" in both value columns, light grey with no dark ink; gamma's "3" is black.
    const auto greys = [&](const QRect &area, int darkest, int lightest) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                n += qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qGray(p) >= darkest && qGray(p) <= lightest;
            }
        return n;
    };
    EXPECT_GT(greys(cell(1, 1), 0xAA, 0xE0), 10);
    EXPECT_GT(greys(cell(1, 2), 0xAA, 0xE0), 10);
    EXPECT_EQ(greys(cell(1, 2), 0, 0x80), 0);
    EXPECT_GT(greys(cell(2, 2), 0, 0x80), 0);
    // The same text in another case is no difference; "3" beside "3" neither: plain weight either way.
    auto inked = [&](const QRect &area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += qGray(shot.pixel(x, y)) < 100;
        return n;
    };
    const int sameCaseAside = inked(cell(0, 2));
    page->List->SetCell(0, 1, "two");
    const QImage bold = page->List->grab().toImage();
    int boldInk = 0;
    const QRect area = cell(0, 2);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            boldInk += qGray(bold.pixel(x, y)) < 100;
    EXPECT_GT(boldInk, sameCaseAside) << "ONE beside two is drawn in bold";
}

} // namespace
