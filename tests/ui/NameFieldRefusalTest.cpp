// The fields a name on a device is typed into: a character the name cannot hold is left out as it
// comes, typed or pasted, and the user is told which one and why in the same words either way; the
// rest stays as it came.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "EditorWindowTesting.h"
#include "PostedCalls.h"
#include "FieldEntry.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/NewShowWindow.h"
#include "app/RenameShowWindow.h"
#include "controls/NewCueStackWindow.h"
#include "editors/cues/CueStackDialogs.h"
#include "platform/TextField.h"

namespace {

// One way to reach a name field, with the words expected when it refuses a character. The function
// opens a new sheet for each round, so no round sees what the one before typed.
struct NameField {
    const char *field;
    // The sheet opened over host, its field cleared of what it came with; the field.
    std::function<platform::TextField *(QWidget *host, QPointer<QDialog> &sheet)> open;
    // Ends the message, as in "... was not added to the cue stack's name."
    QString into; // the field's text as the words name it
    QString why;
};

// Show names have the wider rule. Both characters tried below, U+20AC and U+0416, lie above
// U+00FF, so this rule refuses them as well as the stricter one for cue stacks and zones.
const QString kLatin1Only = QString::fromUtf8("Names on a Brevant hold letters up to \"\u00ff\" (U+00FF).");
const QString kStackWhy =
    QStringLiteral("A cue stack's name holds at most 15 characters, each a letter from A to Z or a digit.");
const QString kZoneWhy =
    QStringLiteral("A zone's name holds at most 15 characters, each a letter from A to Z or a digit.");

platform::TextField *Cleared(platform::TextField *field)
{
    field->setFocus(Qt::OtherFocusReason);
    // The text is removed by selection and key, as a user would do it, so the field's own handling
    // of edits runs. In an empty field this changes nothing.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    return field;
}

const NameField kFields[] = {
    {"a new show on a device",
     [](QWidget *host, QPointer<QDialog> &sheet) {
         NewShowWindow *window = NewShowWindow::Instance();
         // The sheet is handed out before it is shown, and as a QPointer, so the test can tell if
         // a refusal destroyed it.
         sheet = window;
         window->ShowWithin(host);
         return Cleared(window->NameField());
     },
     "the show's name", kLatin1Only},
    {"a show renamed",
     [](QWidget *host, QPointer<QDialog> &sheet) {
         auto *window = new RenameShowWindow(EditorWindowTesting::UnreachedDevice(), "Demo", host);
         sheet = window;
         window->ShowWithin(host);
         return Cleared(window->NameField());
     },
     "the show's name", kLatin1Only},
    {"a new cue stack",
     [](QWidget *host, QPointer<QDialog> &sheet) {
         // The flag chooses the kind: true for a cue stack, false for a zone. It also decides
         // which of the two explanations is expected.
         auto *window = new NewCueStackWindow(true, host);
         sheet = window;
         window->open();
         return Cleared(window->NameField());
     },
     "the cue stack's name", kStackWhy},
    {"a new zone",
     [](QWidget *host, QPointer<QDialog> &sheet) {
         auto *window = new NewCueStackWindow(false, host);
         sheet = window;
         window->open();
         return Cleared(window->NameField());
     },
     "the zone's name", kZoneWhy},
    {"a cue stack renamed",
     [](QWidget *host, QPointer<QDialog> &sheet) {
         // The sheet comes with "Main" in its field. Without the clearing, the later comparison
         // would meet "MainGala" instead of "Gala".
         auto *window = new RenameCueStackWindow(true, "Main", host);
         sheet = window;
         window->open();
         return Cleared(window->NameField());
     },
     "the cue stack's name", kStackWhy},
    {"a zone renamed",
     [](QWidget *host, QPointer<QDialog> &sheet) {
         auto *window = new RenameCueStackWindow(false, "Stage", host);
         sheet = window;
         window->open();
         return Cleared(window->NameField());
     },
     "the zone's name", kZoneWhy},
};

// Characters no name on a device holds, with the key that types each.
const struct {
    QString character;
    // Qt numbers the key of a printable character by its Unicode code point, so the cast works for
    // keys that have no constant of their own.
    Qt::Key key;
    QString named;
} kCharacters[] = {
    {QString::fromUtf8("\u20ac"), Qt::Key(0x20AC), QString::fromUtf8("\"\u20ac\" (U+20AC)")},
    {QString::fromUtf8("\u0416"), Qt::Key(0x0416), QString::fromUtf8("\"\u0416\" (U+0416)")},
};

class NameFieldRefusalTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The scripted user interface is one object for the whole process. It is reset before and
        // after, so counts start at zero and nothing recorded here reaches another test.
        ScriptedUi::Instance().Reset();
        host.resize(500, 300);
        host.show();
    }
    void TearDown() override
    {
        ScriptedUi::Instance().Reset();
        // The clipboard is shared as well and would otherwise keep the pasted text after the test.
        QApplication::clipboard()->clear();
    }

    QWidget host;
};

TEST_F(NameFieldRefusalTest, ACharacterANameCannotHoldIsToldInTheSameWordsTypedOrPasted)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    // Six fields, two characters and two ways of entry make 24 rounds, each with a sheet of its
    // own.
    for (const NameField &place : kFields) {
        for (const auto &c : kCharacters) {
            for (const Entry entry : {Entry::Typed, Entry::Pasted}) {
                SCOPED_TRACE(std::string(place.field) + ", " + c.character.toStdString() +
                             EntryName(entry));
                ui.Reset();
                QPointer<QDialog> sheet;
                platform::TextField *field = place.open(&host, sheet);
                ASSERT_TRUE(field);
                QTest::keyClicks(field, "Gala");
                if (entry == Entry::Typed) {
                    // The text is passed along with the key, since the field takes the character
                    // from the event's text.
                    QTest::sendKeyEvent(QTest::Click, field, c.key, c.character, Qt::NoModifier);
                } else {
                    // The refused character leads the pasted text and "Night" follows it, so the
                    // expected "GalaNight" shows that only the one character is dropped and not
                    // the whole paste.
                    QApplication::clipboard()->setText(c.character + "Night");
                    QTest::keySequence(field, QKeySequence::Paste);
                }
                // The message may arrive only after the key event has returned, so it is waited
                // for.
                ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; })) << "told";
                EXPECT_EQ(ui.messages.last().message, c.named + " was not added to " + place.into + ".");
                EXPECT_EQ(ui.messages.last().explanation, place.why);
                EXPECT_EQ(field->text(), entry == Entry::Typed ? "Gala" : "GalaNight") << "the rest stays";
                EXPECT_EQ(ui.beeps, 0) << "told in words, not by a beep";
                // Calls still queued are run before the second count, since a repeated message
                // could be waiting among them.
                ASSERT_TRUE(PostedCallsDone());
                EXPECT_EQ(ui.CountOf("message"), 1) << "once";
                ASSERT_TRUE(sheet);
                EXPECT_TRUE(sheet->isVisible()) << "the sheet stays";
                // The sheet is dismissed without accepting the name, so the next round can open
                // its own over the same host.
                sheet->reject();
            }
        }
    }
}

} // namespace
