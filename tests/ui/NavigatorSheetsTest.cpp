#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "app/NewShowWindow.h"
#include "app/RenameShowWindow.h"
#include "app/SendCommandWindow.h"
#include "controls/SuperPushButton.h"
#include "device/Brevant.h"
#include "platform/TextField.h"

namespace {

// Types text key by key; QTest's own typing knows only ASCII.
using UserChoices::Type;

// The window a sheet is shown within, and what the sheets hand back to it.
class NavigatorSheets : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        owner.resize(600, 400);
        owner.show();
        DeviceIdentity identity;
        identity.serialNumber = "QV2-1";
        device = Brevant::MakeShared(identity);
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w))
                w->close();
        for (QWidget *w : owner.findChildren<QDialog *>())
            w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Paste(QWidget *field, const QString &text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(field, QKeySequence::Paste);
    }
    // Gone once the loop has run the deferred deletion.
    static bool Destroyed(const QPointer<QDialog> &dialog)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }

    QWidget owner;
    std::shared_ptr<Brevant> device;
};

struct NameFieldCase {
    const char *name;
    std::function<platform::TextField *(NavigatorSheets &, std::shared_ptr<Brevant>, QWidget *)> open;
};

void PrintTo(const NameFieldCase &c, std::ostream *os)
{
    *os << c.name;
}

// Both name sheets refuse the three characters that would break the device's command line or a
// folder path, whichever way they come in: the two that would end the command are told of in words,
// the slash beeps.
class ShowNameFields : public NavigatorSheets, public testing::WithParamInterface<NameFieldCase> {};

TEST_P(ShowNameFields, RefuseQuoteSlashAndBackslashTypedKeepingTheSelection)
{
    platform::TextField *field = GetParam().open(*this, device, &owner);
    // The sheet's activation, which places the focus, is over before the user types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
    ScriptedUi &ui = ScriptedUi::Instance();
    field->setText("Spring");
    field->setSelection(1, 3); // "pri"
    const struct {
        const char *key;
        int beeps;
        int messages;
    } keys[] = {{"\"", 0, 1}, {"/", 1, 1}, {"\\", 1, 2}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        QTest::keyClicks(field, k.key);
        EXPECT_EQ(field->text(), "Spring");
        EXPECT_EQ(field->selectedText(), "pri") << "a refused key replaces no selection";
        EXPECT_EQ(ui.beeps, k.beeps);
        EXPECT_TRUE(waitUntil([&] { return ui.CountOf("message") == k.messages; }));
    }
    field->setCursorPosition(6);
    Type(field, QStringLiteral(" l'été 2.0"));
    EXPECT_EQ(field->text(), "Spring l'été 2.0");
}

TEST_P(ShowNameFields, FilterTheThreeCharactersOutOfPastedText)
{
    platform::TextField *field = GetParam().open(*this, device, &owner);
    // The sheet's activation, which places the focus, is over before the user types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
    ScriptedUi &ui = ScriptedUi::Instance();
    field->setText("AB");
    field->setCursorPosition(1);
    Paste(field, "x\"y/z\\w");
    EXPECT_EQ(field->text(), "AxyzwB");
    EXPECT_EQ(field->cursorPosition(), 5) << "the caret follows what was pasted";
    EXPECT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; })) << "the quotation mark told once";

    Paste(field, "//");
    EXPECT_EQ(field->text(), "AxyzwB") << "nothing of it is left to insert";
    EXPECT_EQ(ui.beeps, 1) << "a slash alone beeps";
    Paste(field, " ok");
    EXPECT_EQ(field->text(), "Axyzw okB");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(ui.CountOf("message"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , ShowNameFields,
    testing::Values(NameFieldCase{"NewShow",
                                  [](NavigatorSheets &, std::shared_ptr<Brevant> d, QWidget *owner) {
                                      NewShowWindow *w = NewShowWindow::Instance();
                                      w->brevant = d;
                                      w->ShowWithin(owner);
                                      return w->NameField();
                                  }},
                    NameFieldCase{"RenameShow",
                                  [](NavigatorSheets &, std::shared_ptr<Brevant> d, QWidget *owner) {
                                      auto *w = new RenameShowWindow(d, "Demo");
                                      w->ShowWithin(owner);
                                      return w->NameField();
                                  }}),
    [](const testing::TestParamInfo<NameFieldCase> &info) { return std::string(info.param.name); });

TEST_F(NavigatorSheets, APastedNameReachesTheNewShowHandlerFiltered)
{
    NewShowWindow *window = NewShowWindow::Instance();
    QStringList names;
    QObject::connect(window, &NewShowWindow::CreateNewShow,
                     [&](NewShowWindow *, const std::shared_ptr<Brevant> &, const QString &name) { names << name; });
    window->ShowWithin(&owner);
    Paste(window->NameField(), "a\"b");
    QTest::keyClick(window->NameField(), Qt::Key_Return);
    EXPECT_EQ(names, QStringList{"ab"});
}

TEST_F(NavigatorSheets, NewShowIsASheetThatHandsBackTheDeviceAndTheNameWithoutBlanksAround)
{
    QPointer<QDialog> window = NewShowWindow::Instance();
    EXPECT_EQ(NewShowWindow::Instance(), window.data()) << "one at a time";
    auto *newShow = static_cast<NewShowWindow *>(window.data());
    newShow->brevant = device;
    struct Raised {
        NewShowWindow *sender;
        std::shared_ptr<Brevant> device;
        QString name;
    };
    QList<Raised> raised;
    QObject::connect(newShow, &NewShowWindow::CreateNewShow,
                     [&](NewShowWindow *s, const std::shared_ptr<Brevant> &d, const QString &n) {
                         raised.append({s, d, n});
                     });
    newShow->ShowWithin(&owner);
    EXPECT_TRUE(newShow->isVisible()) << "showing returns at once with the sheet up";
    EXPECT_EQ(newShow->parentWidget(), &owner);
    EXPECT_EQ(newShow->windowModality(), Qt::WindowModal);
    EXPECT_EQ(newShow->size(), QSize(436, 125));
    EXPECT_EQ(newShow->windowTitle(), "Create New Show");
    EXPECT_EQ(newShow->TitleLabel()->text(), "Create a new show:");
    EXPECT_EQ(newShow->NameLabel()->text(), "Show Name:");
    EXPECT_EQ(newShow->OKButton()->text(), "Create");
    EXPECT_EQ(newShow->focusWidget(), newShow->NameField());

    QTest::keyClicks(newShow->NameField(), "  New Show ");
    QTest::keyClick(newShow->NameField(), Qt::Key_Return);
    ASSERT_EQ(raised.size(), 1);
    EXPECT_EQ(raised[0].sender, newShow);
    EXPECT_EQ(raised[0].device, device);
    EXPECT_EQ(raised[0].name, "New Show") << "the blanks around it are no part of it";
    EXPECT_FALSE(NewShowWindow::Exists());
    raised.clear();
    EXPECT_TRUE(Destroyed(window)) << "closing releases the device";
    EXPECT_EQ(device.use_count(), 1);
}

TEST_F(NavigatorSheets, CreateWaitsForANameAShowCanHave)
{
    NewShowWindow *newShow = NewShowWindow::Instance();
    newShow->ShowWithin(&owner);
    EXPECT_FALSE(newShow->OKButton()->isEnabled()) << "no name yet";
    const struct {
        const char *typed;
        bool enabled;
    } names[] = {{".", false}, {"..", false}, {"...", true}, {"G", true}, {"Gala 2", true}, {"   ", false}, {" .. ", false}};
    for (const auto &n : names) {
        newShow->NameField()->selectAll();
        QTest::keyClick(newShow->NameField(), Qt::Key_Backspace);
        EXPECT_FALSE(newShow->OKButton()->isEnabled());
        QTest::keyClicks(newShow->NameField(), n.typed);
        EXPECT_EQ(newShow->OKButton()->isEnabled(), n.enabled) << n.typed;
    }
    QTest::keyClick(newShow->NameField(), Qt::Key_Escape);
}

TEST_F(NavigatorSheets, NewShowRaisesOnlyWithANameAndCancelRaisesNothing)
{
    struct Case {
        const char *name;
        std::function<void(NewShowWindow *)> close;
        QStringList raised;
        bool closes;
    };
    const Case cases[] = {
        {"Return, empty", [](NewShowWindow *w) { QTest::keyClick(w->NameField(), Qt::Key_Return); }, {}, false},
        {"Create clicked, empty", [](NewShowWindow *w) { QTest::mouseClick(w->OKButton(), Qt::LeftButton); }, {},
         false},
        {"Return after a name",
         [](NewShowWindow *w) {
             QTest::keyClicks(w->NameField(), "Gala");
             QTest::keyClick(w->NameField(), Qt::Key_Return);
         },
         {"Gala"}, true},
        {"Escape", [](NewShowWindow *w) { QTest::keyClick(w->NameField(), Qt::Key_Escape); }, {}, true},
        {"Cancel clicked", [](NewShowWindow *w) { QTest::mouseClick(w->CancelButton(), Qt::LeftButton); }, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi::Instance().Reset();
        QPointer<QDialog> window = NewShowWindow::Instance();
        auto *newShow = static_cast<NewShowWindow *>(window.data());
        EXPECT_TRUE(newShow->NameField()->text().isEmpty()) << "a name typed earlier never comes back";
        QStringList raised;
        QObject::connect(newShow, &NewShowWindow::CreateNewShow,
                         [&](NewShowWindow *, const std::shared_ptr<Brevant> &, const QString &n) { raised << n; });
        newShow->ShowWithin(&owner);
        c.close(newShow);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(ScriptedUi::Instance().beeps, 0);
        if (!c.closes) {
            EXPECT_TRUE(newShow->isVisible()) << "the sheet waits for a name";
            QTest::keyClick(newShow->NameField(), Qt::Key_Escape);
        }
        EXPECT_TRUE(Destroyed(window));
        // What was typed before the cancel is gone with the dialog.
        NewShowWindow *next = NewShowWindow::Instance();
        QTest::keyClicks(next->NameField(), "left over");
        next->ShowWithin(&owner);
        QTest::keyClick(next->NameField(), Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NavigatorSheets, CreateWithNoHandlerOnlyCloses)
{
    QPointer<QDialog> window = NewShowWindow::Instance();
    static_cast<NewShowWindow *>(window.data())->ShowWithin(&owner);
    QTest::keyClicks(static_cast<NewShowWindow *>(window.data())->NameField(), "Gala");
    QTest::mouseClick(static_cast<NewShowWindow *>(window.data())->OKButton(), Qt::LeftButton);
    EXPECT_TRUE(Destroyed(window));
}

TEST_F(NavigatorSheets, RenameShowsTheCurrentNameSelectedWithRenameOff)
{
    auto *window = new RenameShowWindow(device, "Demo");
    EXPECT_FALSE(window->isVisible()) << "made hidden";
    EXPECT_EQ(window->Caption()->text(), "Enter the new name for the show \"Demo\":");
    EXPECT_EQ(window->NameField()->text(), "Demo");
    EXPECT_FALSE(window->OKButton()->isEnabled());
    EXPECT_EQ(window->size(), QSize(400, 120));
    window->ShowWithin(&owner);
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    EXPECT_EQ(window->NameField()->selectedText(), "Demo");
    EXPECT_EQ(window->focusWidget(), window->NameField());

    int raised = 0;
    QObject::connect(window, &RenameShowWindow::RenameShow, [&] { ++raised; });
    QTest::keyClick(window->NameField(), Qt::Key_Return);
    EXPECT_EQ(raised, 0) << "Return does nothing while Rename is off";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(NavigatorSheets, RenameIsOnOnlyForANonEmptyNameThatDiffersInMoreThanLetterCase)
{
    struct Case {
        const char *typed; // replaces the whole selected name
        bool enabled;
    };
    const Case cases[] = {
        {"Gala", true},  {"DEMO", false}, {"demo", false}, {"Demo", false},
        {" ", false},    {"Demo ", false}, {" Gala", true}, {"Démo", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *window = new RenameShowWindow(device, "Demo");
        window->ShowWithin(&owner);
        Type(window->NameField(), QString::fromUtf8(c.typed));
        EXPECT_EQ(window->NameField()->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(window->OKButton()->isEnabled(), c.enabled);
        window->close();
    }
    auto *window = new RenameShowWindow(device, "Demo");
    window->ShowWithin(&owner);
    QTest::keyClick(window->NameField(), Qt::Key_Backspace);
    EXPECT_TRUE(window->NameField()->text().isEmpty());
    EXPECT_FALSE(window->OKButton()->isEnabled()) << "an empty name";
    QTest::keyClicks(window->NameField(), "Dem");
    EXPECT_TRUE(window->OKButton()->isEnabled());
    QTest::keyClicks(window->NameField(), "O");
    EXPECT_FALSE(window->OKButton()->isEnabled()) << "typed back to the current name";
    window->close();
}

TEST_F(NavigatorSheets, RenameHandsBackTheDeviceBothNamesAndCloses)
{
    QPointer<RenameShowWindow> window = new RenameShowWindow(device, "Demo");
    QStringList raised;
    QObject::connect(window, &RenameShowWindow::RenameShow,
                     [&](RenameShowWindow *s, const std::shared_ptr<Brevant> &d, const QString &from, const QString &to) {
                         EXPECT_EQ(s, window.data());
                         EXPECT_EQ(d, device);
                         raised << from << to;
                     });
    window->ShowWithin(&owner);
    QTest::keyClicks(window->NameField(), "Gala ");
    QTest::keyClick(window->NameField(), Qt::Key_Return);
    EXPECT_EQ(raised, (QStringList{"Demo", "Gala"})) << "the name meant, without the blank";
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(device.use_count(), 1);

    QPointer<RenameShowWindow> cancelled = new RenameShowWindow(device, "Demo");
    QObject::connect(cancelled, &RenameShowWindow::RenameShow, [&] { raised << "raised"; });
    cancelled->ShowWithin(&owner);
    QTest::keyClicks(cancelled->NameField(), "Gala");
    QTest::keyClick(cancelled->NameField(), Qt::Key_Escape);
    EXPECT_EQ(raised.size(), 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cancelled.isNull());
}

TEST_F(NavigatorSheets, RenameSelectsTheWholeNameAgainWhenItIsActivatedAgain)
{
    auto *window = new RenameShowWindow(device, "Demo");
    window->ShowWithin(&owner);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->NameField()->setCursorPosition(2);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->NameField()->selectedText(), "Demo");
    EXPECT_EQ(window->focusWidget(), window->NameField());
    window->close();
}

TEST_F(NavigatorSheets, SendCommandHandsOnAnyCommandUnchangedAndNoEmptyOne)
{
    struct Case {
        const char *name;
        QString typed;
        std::function<void(SendCommandWindow *)> close;
        QStringList raised;
    };
    const Case cases[] = {
        {"Return", " RECALL \"a/b\\c\" ", [](SendCommandWindow *w) { QTest::keyClick(w->CmdField(), Qt::Key_Return); },
         {" RECALL \"a/b\\c\" "}},
        // Nothing to send: the sheet stays, and Escape closes it.
        {"Return, empty", "", [](SendCommandWindow *w) { QTest::keyClick(w->CmdField(), Qt::Key_Return); }, {}},
        {"Return, blanks", "  ", [](SendCommandWindow *w) { QTest::keyClick(w->CmdField(), Qt::Key_Return); }, {}},
        {"Send clicked", "GO 1", [](SendCommandWindow *w) { QTest::mouseClick(w->SendButton(), Qt::LeftButton); },
         {"GO 1"}},
        {"Escape", "GO 1", [](SendCommandWindow *w) { QTest::keyClick(w->CmdField(), Qt::Key_Escape); }, {}},
        {"Cancel", "GO 1", [](SendCommandWindow *w) { QTest::mouseClick(w->CancelButton(), Qt::LeftButton); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QDialog> window = SendCommandWindow::Instance();
        auto *send = static_cast<SendCommandWindow *>(window.data());
        EXPECT_EQ(SendCommandWindow::Instance(), send) << "one at a time";
        EXPECT_TRUE(send->CmdField()->text().isEmpty()) << "each dialog starts empty";
        QStringList raised;
        QObject::connect(send, &SendCommandWindow::SendCommand, [&](SendCommandWindow *sender, const QString &text) {
            EXPECT_EQ(sender, send);
            raised << text;
        });
        send->ShowWithin(&owner);
        EXPECT_EQ(send->windowModality(), Qt::WindowModal);
        EXPECT_EQ(send->focusWidget(), send->CmdField());
        QTest::keyClicks(send->CmdField(), c.typed);
        c.close(send);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(ScriptedUi::Instance().beeps, 0) << "every character may be typed";
        if (c.typed.trimmed().isEmpty()) {
            EXPECT_FALSE(send->SendButton()->isEnabled());
            ASSERT_FALSE(Destroyed(window)) << "nothing was sent";
            EXPECT_TRUE(send->isVisible());
            QTest::keyClick(send->CmdField(), Qt::Key_Escape);
        }
        EXPECT_TRUE(Destroyed(window));
    }
}

} // namespace
