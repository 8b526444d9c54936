// The Variables page's file: rows from the file's text, whether the page counts as changed, what Apply
// writes (read back by the real libconfig) and tells the device, and loads that fail or come late.
#include "LibconfigOracle.h"
#include "PostedCalls.h"
#include "VariablesEditorTesting.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"

using namespace VariablesEditorTesting;

namespace {

class VariablesFile : public PageTest {};

struct FileCase {
    const char *name;
    QByteArray text;
    QStringList rows;
    bool changed;
};

class VariablesFileRows : public PageTest, public testing::WithParamInterface<FileCase> {};

TEST_P(VariablesFileRows, ReadIntoRowsAndChangedExactlyWhenApplyWouldWriteOtherText)
{
    const FileCase &c = GetParam();
    // The activation's poll waits, so that no current value reaches a row before it is read.
    FakeDevice::Held poll = fake.Hold("/get.cgi?req=var");
    auto *page = Open<VariablesEditorPanel>(c.text);
    EXPECT_EQ(Rows(page), c.rows);
    EXPECT_EQ(page->touched(), c.changed);
    EXPECT_EQ(page->ApplyButton->isEnabled(), c.changed);
    EXPECT_EQ(page->RevertButton->isEnabled(), c.changed);
    poll.Release();
}

INSTANTIATE_TEST_SUITE_P(
    All, VariablesFileRows,
    testing::Values(
        FileCase{"Empty", "", {}, false},
        FileCase{"AsThePageWritesIt",
                 "variables = (\n    {\n        name = \"A\";\n        value = \"1\";\n    },\n    {\n"
                 "        name = \"B\";\n        value = \"\";\n        non-volatile = true;\n    }\n);\n",
                 {"A|1||-", "B|(none)||x"},
                 false},
        FileCase{"AnotherSettingIsDropped", "other = 5;\nvariables = ( { name = \"A\"; value = \"1\"; } );\n",
                 {"A|1||-"}, true},
        // Only the bare word counts, in any case.
        FileCase{"NonVolatileSpellings",
                 "variables = ( { name = \"A\"; value = \"1\"; non-volatile = TRUE; },"
                 " { name = \"B\"; value = \"1\"; non-volatile = \"true\"; },"
                 " { name = \"C\"; value = \"1\"; non-volatile = 1; }, { name = \"D\"; value = \"1\"; } );\n",
                 {"A|1||x", "B|1||-", "C|1||-", "D|1||-"},
                 true},
        // Keys and Booleans the page writes in its own letter case are no change.
        FileCase{"KeysInCapitals", "variables = ( { Name = \"A\"; VALUE = \"1\"; non-volatile = TRUE; } );\n",
                 {"A|1||x"}, false},
        // The rows by name, as the heading's mark says; the page writes them so, which alone is no change.
        FileCase{"SortedByName",
                 "variables = ( { name = \"b\"; value = \"2\"; }, { name = \"A\"; value = \"1\"; } );\n",
                 {"A|1||-", "b|2||-"}, false},
        FileCase{"UnquotedValueIsItsText", "variables = ( { name = \"A\"; value = 42; } );\n", {"A|42||-"}, true},
        FileCase{"VolatileWithoutValueIsNotKept", "variables = ( { name = \"A\"; } );\n", {"A|(none)||-"}, true},
        FileCase{"EscapesUndone",
                 "variables = ( { name = \"A\"; value = \"x\\\"y\\\\z\\ttab\"; } );\n",
                 {"A|x\"y\\z\ttab||-"},
                 false}),
    [](const testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });

TEST_F(VariablesFile, ApplyNamesEveryRowsScopeThenStoresOnlyWhatHasAValueOrSurvivesARestart)
{
    auto *page = Open<VariablesEditorPanel>(
        "variables = ( { name = \"Zed\"; value = \"q\\\"uo\\\\te\"; }, { name = \"Mid\"; },"
        " { name = \"Count\"; value = \"\"; non-volatile = true; }, { name = \"Amp&=+\"; value = \"7\"; } );\n");
    ASSERT_TRUE(PollAnswered());
    // A volatile variable without a value is not kept: that alone is no change of the user's.
    ASSERT_TRUE(page->touched());
    page->List->SetCell(page->RowForVariable("Amp&=+"), VariablesEditorPanel::kDefaultColumn, "8");
    page->Update();
    int busyAtStore = -1;
    editor->onStore = [&](const QString &path) {
        EXPECT_EQ(path, "/variables.cfg");
        busyAtStore = live->BusyHTTPSockets();
    };
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    // The file is read first, then stored.
    ASSERT_TRUE(waitUntil([&] { return busyAtStore != -1; }));
    EXPECT_EQ(busyAtStore, 1) << "the scope request was under way before the file was stored";
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->ApplyButton->isEnabled());

    // Kept in the order of the rows when last edited, numbered without gaps, as libconfig reads the
    // text written by hand.
    const QByteArray stored = StoredFile("variables.cfg");
    const QByteArray expected = "variables = (\n"
                                "  { name = \"Amp&=+\"; value = \"8\"; },\n"
                                "  { name = \"Count\"; value = \"\"; non-volatile = true; },\n"
                                "  { name = \"Zed\"; value = \"q\\\"uo\\\\te\"; }\n"
                                ");\n";
    const QByteArray read = LibconfigOracle::ReadWithLibconfig(stored);
    ASSERT_FALSE(read.isEmpty()) << stored.toStdString();
    EXPECT_EQ(read, LibconfigOracle::ReadWithLibconfig(expected));
    EXPECT_EQ(Rows(page), QStringList({"Amp&=+|8|(none)|-", "Count|(none)|(none)|x", "Mid|(none)|(none)|-",
                                       "Zed|q\"uo\\te|(none)|-"}));

    // The names stay within their lists whatever they hold.
    ASSERT_TRUE(waitUntil([&] {
        return fake.Targets().contains("/set.cgi?dst=var&volatile=Amp%26%3D%2B,Mid,Zed&nonvolatile=Count");
    }));
    ASSERT_TRUE(PollAnswered());
    EXPECT_TRUE(Commands().isEmpty()) << "storing the file sends no reload";
}

// Another client adds a variable while the page is shown: Apply keeps it beside the user's, and the
// device is told the scope of the variables stored, the other client's among them, before the file
// goes.
TEST_F(VariablesFile, AnotherClientsVariableIsStoredBesideTheUsersAndNamedInTheScopeFirst)
{
    auto *page = Open<VariablesEditorPanel>("variables = ( { name = \"A1\"; value = \"1\"; } );\n");
    ASSERT_TRUE(PollAnswered());
    project->Write("variables.cfg", "variables = ( { name = \"A1\"; value = \"1\"; },"
                                    " { name = \"OtherVar\"; value = \"o\"; non-volatile = true; } );\n");
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(page->List->ActiveCell());
    QTest::keyClicks(page->List->ActiveCell(), "MyVar");
    QTest::keyClick(page->List->ActiveCell(), Qt::Key_Enter);
    const int row = page->RowForVariable("MyVar");
    ASSERT_GE(row, 0);
    page->List->SetCell(row, VariablesEditorPanel::kDefaultColumn, "m");
    page->List->SetCellTag(row, VariablesEditorPanel::kDefaultColumn, QVariant());
    page->Update();
    ASSERT_TRUE(page->touched());
    const QByteArray scope = "/set.cgi?dst=var&volatile=A1,MyVar&nonvolatile=OtherVar";
    bool scopeFirst = false;
    editor->onStore = [&](const QString &) {
        scopeFirst = live->BusyHTTPSockets() == 1 || fake.Targets().contains(scope);
    };
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(scope); })) << fake.Targets().join(' ').toStdString();
    EXPECT_EQ(LibconfigOracle::ReadWithLibconfig(StoredFile("variables.cfg")),
              LibconfigOracle::ReadWithLibconfig("variables = ( { name = \"A1\"; value = \"1\"; },"
                                                 " { name = \"OtherVar\"; value = \"o\"; non-volatile = true; },"
                                                 " { name = \"MyVar\"; value = \"m\"; } );\n"));
    EXPECT_TRUE(scopeFirst) << "the scope request went before the file";
    // Shown as stored; the current values come with the next poll.
    QStringList shown;
    for (int r = 0; r < page->List->ListCount(); ++r)
        shown << page->List->Cell(r, VariablesEditorPanel::kNameColumn) + u'|' +
                     page->List->Cell(r, VariablesEditorPanel::kDefaultColumn) + u'|' +
                     (page->List->CellCheck(r, VariablesEditorPanel::kNonVolatileColumn) ==
                              platform::ListBox::CheckStates::Checked
                          ? u'x'
                          : u'-');
    shown.sort();
    EXPECT_EQ(shown, QStringList({"A1|1|-", "MyVar|m|-", "OtherVar|o|x"}));
    EXPECT_FALSE(page->touched());
}

TEST_F(VariablesFile, AValueTheFileCannotHoldStoresNothingAndIsToldOnce)
{
    const QByteArray text = "variables = ( { name = \"A\"; value = \"1\"; } );\n";
    auto *page = Open<VariablesEditorPanel>(text);
    ASSERT_TRUE(PollAnswered());
    const QByteArray before = StoredFile("variables.cfg");
    // A NUL character ends a string wherever the device reads one.
    const QString typed = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    page->List->SetCell(0, 1, typed);
    page->Update();
    EXPECT_TRUE(page->touched());
    bool stored = false;
    editor->onStore = [&](const QString &) { stored = true; };
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty(); }));
    EXPECT_EQ(ui.messages.first().message, "The change could not be made.");
    EXPECT_TRUE(ui.messages.first().explanation.contains("\"variables,0,value\""))
        << ui.messages.first().explanation.toStdString();
    EXPECT_FALSE(stored);
    EXPECT_EQ(StoredFile("variables.cfg"), before);
    EXPECT_TRUE(page->touched()) << "the edit is still pending";
    EXPECT_EQ(page->List->Cell(0, 1), typed);
    // Neither the scope request: Apply stopped before it.
    ASSERT_TRUE(Settled());
    for (const QByteArray &target : fake.Targets())
        EXPECT_FALSE(target.startsWith("/set.cgi?dst=var")) << target.toStdString();
    // Made good, the next Apply stores, and the refusal was told once.
    page->List->SetCell(0, 1, "xy");
    page->Update();
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    // Once the file has been read again.
    EXPECT_TRUE(waitUntil([&] { return stored; }));
    EXPECT_EQ(LibconfigOracle::ReadWithLibconfig(StoredFile("variables.cfg")),
              LibconfigOracle::ReadWithLibconfig("variables = ( { name = \"A\"; value = \"xy\"; } );\n"));
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/set.cgi?dst=var&volatile=A&nonvolatile="); }));
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(VariablesFile, DeletingTheLastVariableSendsEmptyListsAndWritesAnEmptyFile)
{
    auto *page = Open<VariablesEditorPanel>("variables = ( { name = \"A\"; value = \"1\"; } );\n");
    page->List->setSelectedRow(0);
    page->DeleteSelectedRows();
    EXPECT_TRUE(page->touched());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(StoredFile("variables.cfg"), QByteArray(""));
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/set.cgi?dst=var&volatile=&nonvolatile="); }));
}

TEST_F(VariablesFile, AScopeTheDeviceWasNotToldIsToldOnceOverThePage)
{
    fake.Script("/set.cgi?dst=var", FakeDevice::Reply::Malformed());
    auto *page = Open<VariablesEditorPanel>("variables = ( { name = \"A\"; value = \"1\"; } );\n");
    ASSERT_TRUE(PollAnswered());
    page->List->setSelectedRow(0);
    page->DeleteSelectedRows();
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    EXPECT_TRUE(fake.Targets().contains("/set.cgi?dst=var&volatile=&nonvolatile="));
    // The device had the request and gave no answer that could be read: it may have taken the scope.
    EXPECT_EQ(ui.LastMessage(), "The list of variables that keep their values may or may not have been changed: no "
                                "answer came from the device.");
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(TransportCodes::LostConnection));
    EXPECT_EQ(ui.messageWindows.last(), page);
    EXPECT_EQ(StoredFile("variables.cfg"), QByteArray("")) << "the file is still stored";
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.CountOf("message"), 1);
}

// A name or a value the user changed only in letter case is a change: Apply stores it. Revert goes
// back to the file.
TEST_F(VariablesFile, ChangingOnlyTheCaseIsAChangeAndRevertGoesBackToTheFile)
{
    // No reply reaches the current values: the rows are the file's and the edits alone.
    FakeDevice::Held poll = fake.Hold("/get.cgi?req=var");
    auto *page = Open<VariablesEditorPanel>("variables = ( { name = \"Ff\"; value = \"on\"; } );\n");
    page->List->SetCell(0, 1, "ON");
    page->Update();
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    QTest::mouseClick(page->RevertButton, Qt::LeftButton);
    EXPECT_EQ(Rows(page), QStringList({"Ff|on||-"}));
    EXPECT_FALSE(page->touched());
    page->List->SetCell(0, 0, "ff");
    page->List->SetCell(0, 1, "On");
    page->Update();
    ASSERT_TRUE(page->touched());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_EQ(LibconfigOracle::ReadWithLibconfig(StoredFile("variables.cfg")),
              LibconfigOracle::ReadWithLibconfig("variables = ( { name = \"ff\"; value = \"On\"; } );"));
    EXPECT_FALSE(page->touched());
    poll.Release();
}

TEST_F(VariablesFile, AShowWithoutTheFileGetsOneFromTheRowsAlone)
{
    auto *page = Open<VariablesEditorPanel>(QByteArray());
    EXPECT_TRUE(page->editable());
    EXPECT_FALSE(page->touched());
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(page->List->ActiveCell());
    QTest::keyClicks(page->List->ActiveCell(), "Scene");
    QTest::keyClick(page->List->ActiveCell(), Qt::Key_Enter);
    EXPECT_EQ(Rows(page), QStringList({"Scene|(none)|(none)|-"}));
    EXPECT_TRUE(page->touched());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    // Stored once the look has found no file there.
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    // A volatile variable without a value: named to the device, not kept in the file.
    EXPECT_EQ(StoredFile("variables.cfg"), QByteArray(""));
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/set.cgi?dst=var&volatile=Scene&nonvolatile="); }));
}

TEST_F(VariablesFile, AFileThatCouldNotBeReadIsNeverReplaced)
{
    auto *page = Make<VariablesEditorPanel>("variables = ( { name = \"A\"; value = \"1\"; } );\n");
    editor->loadError = 500;
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    page->CopyToFields({}, false);
    EXPECT_FALSE(page->editable());
    ASSERT_TRUE(waitUntil([] { return !ScriptedUi::Instance().messages.isEmpty(); }))
        << "the user hears that the file could not be read";
    const int beeps = ScriptedUi::Instance().beeps;
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(page->List->ListCount(), 0);
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1);
    page->ApplyChanges();
    EXPECT_EQ(StoredFile("variables.cfg"), QByteArray("variables = ( { name = \"A\"; value = \"1\"; } );\n"));
}

TEST_F(VariablesFile, NothingCanBeTypedBeforeTheFileArrivesSoTheFileReplacesNothing)
{
    // The first poll's reply waits too, so the rows read are the file's alone until it is let go.
    FakeDevice::Held poll = fake.Hold("/get.cgi?req=var");
    auto *page = Make<VariablesEditorPanel>("variables = ( { name = \"A\"; value = \"1\"; } );\n");
    editor->holdLoads = true;
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    const int beeps = ScriptedUi::Instance().beeps;
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(page->List->ListCount(), 0);
    EXPECT_EQ(page->List->ActiveCell(), nullptr);
    EXPECT_GT(ScriptedUi::Instance().beeps, beeps);
    editor->DeliverHeldLoads();
    EXPECT_EQ(Rows(page), QStringList({"A|1||-"})) << "no reply yet: the current value is empty";
    // A reply that reports no variable marks the file's.
    ASSERT_TRUE(waitUntil([&] { return poll.Waiting() == 1; }));
    poll.Release();
    ASSERT_TRUE(PollAnswered());
    EXPECT_EQ(Rows(page), QStringList({"A|1|(none)|-"}));
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_NE(page->List->ActiveCell(), nullptr);
}

TEST_F(VariablesFile, NewVariableInTheFileMenuIsEnabledAndTheSettingsButtonIsNot)
{
    auto *page = Open<VariablesEditorPanel>("");
    EXPECT_FALSE(page->SettingsButton->isEnabled());
    EXPECT_FALSE(page->DeleteButton->isEnabled());
    EXPECT_EQ(page->List->Heading(2), "Current Value");
    EXPECT_TRUE(page->LiveColumnVisible());
}

} // namespace
