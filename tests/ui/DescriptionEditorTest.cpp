// The Notes page: the description in show.cfg, written so the real libconfig reads back exactly what
// was typed, applied when the page is left, and never typed into before the file is here.
#include "LibconfigOracle.h"
#include "VariablesEditorTesting.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "editors/variables/DescriptionEditorPanel.h"

using namespace VariablesEditorTesting;

namespace {

// The checks read the stored show.cfg through libconfig rather than asking the page, so a value
// escaped wrongly on the way to the file shows up here.
class DescriptionPage : public PageTest {
protected:
    // The text as libconfig reads "description" of the stored show.cfg.
    QByteArray StoredDescription() const
    {
        return LibconfigOracle::LibconfigValueAt(StoredFile("show.cfg"), "description");
    }
    // The expected form is a type letter, a colon and the UTF-8 bytes in hex: "Demo" is
    // "s:44656d6f" and an empty string is "s:", while an integer 2 reads as "i:2".
    static QByteArray CanonicalText(const QString &text) { return "s:" + text.toUtf8().toHex(); }
    // Inserting over a full selection replaces the old text, and an empty string just deletes it.
    // This is a program's edit, which a read-only field would still accept.
    static void Typed(DescriptionEditorPanel *page, const QString &text)
    {
        page->DescriptionField->setFocus();
        page->DescriptionField->selectAll();
        page->DescriptionField->insertPlainText(text);
    }
};

TEST_F(DescriptionPage, EveryAwkwardCharacterComesBackThroughLibconfigAndTheDeviceReloadsOnce)
{
    auto *page = Open<DescriptionEditorPanel>(QByteArray(), "name = \"Demo\";\ndmx = { universeCount = 2; };\n");
    EXPECT_EQ(page->DescriptionField->Text(), "");
    EXPECT_FALSE(page->ApplyButton->isEnabled());
    // The hardest spot is the backslash right before a quote: it has to be written as \\\" in the
    // file. Escaping the quote alone would give \\", which ends the string early.
    const QString text = QStringLiteral("C:\\shows\\\"Big\" night\n\ttabbed line\nlast");
    Typed(page, text);
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_FALSE(page->ApplyButton->isEnabled());
    EXPECT_EQ(StoredDescription(), CanonicalText(text));
    // The neighbouring settings must survive the rewrite with their types, the nested integer as
    // well as the string.
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredFile("show.cfg"), "dmx.universeCount"), "i:2");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredFile("show.cfg"), "name"), CanonicalText("Demo"));
    ASSERT_TRUE(CommandArrived("LOAD CONFIG"));
    EXPECT_EQ(editor->config()->config->GetStringValue("description", {}), text) << "the window heard it at once";

    // A new page reads it back unchanged; an empty text keeps the key.
    delete page;
    // The stored bytes are read before Open runs, so the new page starts from exactly what the
    // first one wrote.
    auto *again = Open<DescriptionEditorPanel>(QByteArray(), StoredFile("show.cfg"));
    EXPECT_EQ(again->DescriptionField->Text(), text);
    Typed(again, QString());
    QTest::mouseClick(again->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(StoredDescription(), "s:");
}

TEST_F(DescriptionPage, ACarriageReturnInTheFileIsShownAndStoredAsALineBreak)
{
    // The file holds the escape \x0D as four characters, and libconfig turns it into a carriage
    // return when it reads the string.
    auto *page = Open<DescriptionEditorPanel>(QByteArray(), "description = \"one\\x0Dtwo\";\n");
    EXPECT_EQ(page->DescriptionField->Text(), "one\ntwo");
    // An edit is needed, since a page left untouched stores nothing. Adding at the end keeps the
    // converted line break in the text that is written.
    page->DescriptionField->moveCursor(QTextCursor::End);
    page->DescriptionField->insertPlainText("!");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(StoredDescription(), CanonicalText("one\ntwo!"));
}

TEST_F(DescriptionPage, LeavingAppliesWhatWasTypedAndOnlyThat)
{
    // The value has the wrong type, so the field shows empty although the file holds something.
    // Leaving the page must not take that empty field for an edit.
    auto *page = Open<DescriptionEditorPanel>(QByteArray(), "description = 5;\nname = \"Demo\";\n");
    EXPECT_EQ(page->DescriptionField->Text(), "") << "a number is no description";
    const QByteArray before = StoredFile("show.cfg");
    page->NotifyPanelWillBecomeInactive();
    EXPECT_EQ(StoredFile("show.cfg"), before) << "nothing typed, nothing stored";
    // Whatever loading the return to the page starts is over before the typing, so it cannot
    // replace the typed text.
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    Typed(page, "Typed");
    page->NotifyPanelWillBecomeInactive();
    EXPECT_EQ(StoredDescription(), CanonicalText("Typed"));
    ASSERT_TRUE(CommandArrived("LOAD CONFIG"));
}

TEST_F(DescriptionPage, RevertShowsTheStoredTextAgainAndSendsNothing)
{
    auto *page = Open<DescriptionEditorPanel>(QByteArray(), "description = \"kept\";\n");
    const QByteArray before = StoredFile("show.cfg");
    Typed(page, "changed");
    // The text, the touched state and the button go back together. The file is compared byte for
    // byte, so a rewrite of the same value in another layout would fail too.
    QTest::mouseClick(page->RevertButton, Qt::LeftButton);
    EXPECT_EQ(page->DescriptionField->Text(), "kept");
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->RevertButton->isEnabled());
    EXPECT_EQ(StoredFile("show.cfg"), before);
}

TEST_F(DescriptionPage, NothingCanBeTypedUntilTheFileIsHere)
{
    // Make leaves the page inactive, so holdLoads can be set before activation asks for the file.
    auto *page = Make<DescriptionEditorPanel>(QByteArray(), "description = \"from the file\";\n");
    editor->holdLoads = true;
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_TRUE(page->DescriptionField->isReadOnly());
    page->DescriptionField->setFocus();
    // Real key presses are used instead of Typed, because a read-only field refuses the keyboard
    // but not insertPlainText.
    QTest::keyClicks(page->DescriptionField, "lost?");
    EXPECT_EQ(page->DescriptionField->Text(), "");
    EXPECT_FALSE(page->touched());
    editor->DeliverHeldLoads();
    EXPECT_EQ(page->DescriptionField->Text(), "from the file");
    EXPECT_FALSE(page->DescriptionField->isReadOnly());
}

// A show whose show.cfg is missing: the page stays loading, and neither Apply nor leaving the page
// writes a show.cfg of the description alone.
TEST_F(DescriptionPage, AShowCfgFoundMissingLeavesThePageLoadingAndStoresNothing)
{
    auto *page = Make<DescriptionEditorPanel>(QByteArray());
    // The file has to exist for remove to succeed, and it goes before activation, so the page
    // meets its absence on the first load.
    ASSERT_TRUE(QFile::remove(project->dir.filePath("show.cfg")));
    page->NotifyPanelDidBecomeActive();
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_TRUE(page->DescriptionField->isReadOnly());
    page->DescriptionField->setFocus();
    QTest::keyClicks(page->DescriptionField, "lost?");
    EXPECT_EQ(page->DescriptionField->Text(), "");
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->ApplyButton->isEnabled());
    // Called directly, since a click on the disabled button would never reach it.
    page->ApplyChanges();
    page->NotifyPanelWillBecomeInactive();
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    // Waiting here gives a late store, command or message time to appear before the checks that
    // there was none.
    ASSERT_TRUE(Settled());
    EXPECT_EQ(StoredFile("show.cfg"), "<missing>");
    EXPECT_TRUE(Commands().isEmpty()) << Commands().join(u',').toStdString();
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_F(DescriptionPage, AShowCfgThatCouldNotBeReadStaysUnwritable)
{
    auto *page = Make<DescriptionEditorPanel>(QByteArray(), "description = \"x\";\n");
    // The error is set before activation, so the first load already fails.
    editor->loadError = 503;
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_TRUE(page->DescriptionField->isReadOnly());
    // A failed read is told to the user, unlike the missing file in the test above, which brings
    // up no message.
    ASSERT_TRUE(waitUntil([] { return !ScriptedUi::Instance().messages.isEmpty(); }));
    page->ApplyChanges();
    EXPECT_EQ(StoredFile("show.cfg"), QByteArray("description = \"x\";\n"));
}

} // namespace
