// Closing an editor window and quitting the program with edits not applied, as the user does it:
// Ctrl+W and Ctrl+Q over a controller's show (the fake device over a real WebDAV card) and an offline
// show (a folder), reading the card and the folder afterwards and what the user was told. The store
// the close makes is held, left unanswered and refused, to see what the closing sheet says and does.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "EditorWindowTesting.h"
#include "LogCapture.h"
#include "NotesTyping.h"
#include "PostedCalls.h"
#include "QuitSignals.h"
#include "RealDialogs.h"
#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/ClosingSheet.h"
#include "app/EditorWindow.h"
#include "app/NavigatorWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "platform/Application.h"
#include "platform/ProgressWheel.h"

namespace {

using EditorWindowTesting::EditorWindows;
using UiTesting::TheApp;

// A macro's record: its letter and version, 14 bytes of nought, then its name and its action, each
// ended by a nul.
QByteArray MacroFileBytes(const QByteArray &name, const QByteArray &action)
{
    return QByteArray("M1", 2) + QByteArray(14, '\0') + name + '\0' + action + '\0';
}

class ClosingTest : public testing::Test, protected ShowOnFakeDevice {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        // A quit that went on has closed the windows; the next test starts a program that is not quitting.
        TheApp().SetQuitting(false);
        CloseShow();
    }

    // The Demo show of the fake device opened, its Macros page chosen and macro 2 ("Stage") clicked
    // and renamed "Stage Changed" without Apply.
    // The Demo show of the fake device opened as the Navigator opens it, one of its pages chosen.
    EditorWindow *ControllerShowing(const char *item, const char *section)
    {
        StartCard();
        StartDevice();
        TheApp().InvokeEditorWindow(device, "shows/Demo/");
        EditorWindow *window = nullptr;
        if (!waitUntil([&] { return (window = WindowOf(device.get())) != nullptr; }, 15000))
            return nullptr;
        window->activateWindow();
        if (!waitUntil([&] { return EditorWindowTesting::Item(window, item, section) != nullptr; }, 15000) ||
            !EditorWindowTesting::ClickItem(window, item, section))
            return nullptr;
        return window;
    }

    EditorWindow *ControllerWithMacroTwoRenamed() { return MacroTwoRenamed(ControllerShowing("Macros", "RESOURCES")); }

    // On window's Macros page, shown: macro 2 ("Stage") clicked and its name typed over.
    EditorWindow *MacroTwoRenamed(EditorWindow *window)
    {
        if (!window)
            return nullptr;
        auto *macros = qobject_cast<MacrosEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        if (!macros)
            return nullptr;
        QVResourceListBox *list = macros->ObjectList;
        const auto row = [list] { return list->RowWithID(2, {}, 0); };
        if (!waitUntil([&] { return row() >= 0 && !list->rowData(row())->loading && !macros->LoadIndicator->isVisible(); },
                       15000))
            return nullptr;
        const int column = list->ColumnCount() - 2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->ColumnLeft(column) + list->ColumnWidth(column) / 2,
                                 list->HeadingHeight() + row() * list->DefaultRowHeight() + list->DefaultRowHeight() / 2));
        SuperTextField *name = macros->propertiesPanel->NameField;
        if (!waitUntil([&] { return list->selectedRow() == row() && name->isEnabled() && name->Text() == "Stage" && (!device || Quiet()); },
                       15000))
            return nullptr;
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, "Stage Changed");
        return macros->touched() ? window : nullptr;
    }

    // The Demo show of the fake device opened, its Timers page chosen and a new timer made with "+",
    // not yet saved: its number in *number.
    EditorWindow *ControllerWithANewTimer(int64_t *number)
    {
        EditorWindow *window = ControllerShowing("Timers", "TRIGGERS");
        if (!window)
            return nullptr;
        auto *timers = qobject_cast<NumberedRecordPage *>(EditorWindowTesting::CurrentPage(window));
        if (!timers || !waitUntil([&] { return timers->ObjectList->ListCount() > 0 && Quiet(); }, 15000))
            return nullptr;
        QTest::mouseClick(timers->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
        if (!waitUntil([&] { return timers->Pending.Number() > 0 && timers->touched(); }))
            return nullptr;
        *number = timers->Pending.Number();
        return window;
    }

    // A new timer's store on Ctrl+W whose look at its number the device holds, and the window closed
    // at once under it (Close Anyway): held is that look.
    FakeDevice::Held ClosedWhileTheLookIsHeld(QPointer<EditorWindow> &window, int64_t *number)
    {
        window = ControllerWithANewTimer(number);
        EXPECT_TRUE(window);
        const QByteArray file = QStringLiteral("/sdcard/shows/Demo/timers/%1.timer").arg(*number).toUtf8();
        FakeDevice::Held look = fake.Hold(file, "GET");
        if (!window)
            return look;
        PressCtrl(window, Qt::Key_W);
        EXPECT_TRUE(waitUntil([&] { return look.Waiting() == 1 && Sheet(window) && Sheet(window)->isVisible(); },
                              15000));
        if (Sheet(window))
            QTest::mouseClick(Sheet(window)->CloseButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return EditorWindows().isEmpty() && window.isNull(); }));
        return look;
    }
    int Requests(const QByteArray &method, const QByteArray &target) const
    {
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.method == method && request.target == target;
        return count;
    }

    // An offline show opened, its Notes page chosen and "New notes" typed over what it held.
    static EditorWindow *ProjectWithNotesTyped(EditorWindowTesting::Project &project)
    {
        EditorWindow *window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        return TypeNotes(window, "New notes") ? window : nullptr;
    }

    static EditorWindow *WindowOf(const Brevant *shown)
    {
        for (EditorWindow *window : EditorWindows())
            if (window->brevant() == shown)
                return window;
        return nullptr;
    }

    // The shortcut pressed as the user presses it: in the field that has the keys, its window in front.
    static void PressCtrl(EditorWindow *window, Qt::Key key)
    {
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
        QWidget *keys = QApplication::focusWidget();
        QTest::keyClick(keys && keys->window() == window ? keys : window, key, Qt::ControlModifier);
    }

    bool Quiet() const { return DeviceQuiet(); }

    static ClosingSheet *Sheet(EditorWindow *window) { return window ? window->closingSheet() : nullptr; }

    // The store of macro 2 gets no answer and ends by its time-out; the read of the file that follows
    // is held.
    FakeDevice::Held StoreOfMacroTwoGoesUnanswered()
    {
        fake.ScriptPut("/sdcard/shows/Demo/macros/2.macro", FakeDevice::Reply::Silent());
        FakeDevice::Held readBack = fake.Hold("/sdcard/shows/Demo/macros/2.macro", "GET");
        // Once the device has the store, its silence is cut short so that the store ends by its time-out.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(&fake, &FakeDevice::RequestReceived, device.get(), [this, once] {
            if (fake.requests.last().method != "PUT")
                return;
            QObject::disconnect(*once);
            device->SetWebDAVTimeout(1);
            device->SetWebDAVTimeoutOfNewRequests(30000);
        });
        return readBack;
    }

    QByteArray Card(const QString &path) const { return server.ReadFile("shows/Demo/" + path); }
    static QByteArray Folder(const EditorWindowTesting::Project &project, const QString &path)
    {
        QFile file(project.dir.filePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ClosingTest, AHeldStoreIsNamedOverTheWindowWhichClosesOnceTheCardHasIt)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/macros/2.macro", "PUT");

    PressCtrl(window, Qt::Key_W);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1 && Sheet(window) && Sheet(window)->isVisible(); }, 15000));
    ClosingSheet *sheet = Sheet(window);
    EXPECT_FALSE(sheet->asking());
    EXPECT_EQ(sheet->MessageLabel()->text(), "Storing Macro 2 on \"Rack\"…");
    EXPECT_EQ(sheet->ExplanationLabel()->text(), "The window closes once storing has ended. Close Anyway closes it "
                                                 "now: what has not been stored yet may be lost.");
    EXPECT_EQ(sheet->CloseButton()->text(), "Close Anyway");
    EXPECT_EQ(sheet->KeepButton()->text(), "Don't Close");
    EXPECT_EQ(EditorWindows().size(), 1) << "the window waits for its store";

    held.Release();
    ASSERT_TRUE(waitUntil([] { return EditorWindows().isEmpty(); }, 15000));
    EXPECT_EQ(Card("macros/2.macro"), MacroFileBytes("Stage Changed", "GO 2"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
}

TEST_F(ClosingTest, CloseAnywayClosesAtOnceWhileTheDeviceHoldsTheStore)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/macros/2.macro", "PUT");

    PressCtrl(window, Qt::Key_W);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1 && Sheet(window) && Sheet(window)->isVisible(); }, 15000));
    QTest::mouseClick(Sheet(window)->CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return EditorWindows().isEmpty() && window.isNull(); }));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
    held.Release();
}

// The store the close makes goes unanswered: until the device answers the read of what it holds, the
// question says that the store may or may not have reached it; once it has answered, what it holds.
TEST_F(ClosingTest, AStoreNeverAnsweredIsAskedAboutAsOneThatMayHaveReachedTheDeviceUntilItIsReadBack)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    const QByteArray before = Card("macros/2.macro");
    FakeDevice::Held readBack = StoreOfMacroTwoGoesUnanswered();

    PressCtrl(window, Qt::Key_W);
    ASSERT_TRUE(waitUntil([&] { return Sheet(window) && Sheet(window)->asking() && readBack.Waiting() == 1; }, 15000));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().message, "Macro 2 may or may not have been stored: no answer came from the device.");
    EXPECT_EQ(ui.messages.first().explanation, "The device did not answer in time.");
    EXPECT_EQ(Sheet(window)->MessageLabel()->text(), "Close \"Demo\" without knowing whether its changes were stored?");
    EXPECT_EQ(Sheet(window)->ExplanationLabel()->text(),
              "Macro 2 may or may not have reached the device: it has not answered since. What the device did not "
              "take is lost when the window closes. Don't Close keeps it open, with the changes still to apply.");

    // The device answers: it holds what it held before, and the question says so.
    readBack.Release();
    ASSERT_TRUE(waitUntil([&] {
        return ui.messages.size() == 2 && Sheet(window) &&
               Sheet(window)->MessageLabel()->text() == "Close \"Demo\" without the changes that could not be stored?";
    }, 15000)) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.last().message, "Macro 2 was not stored.");
    EXPECT_EQ(ui.messages.last().explanation, "The device answered again: it does not hold what was sent.");
    EXPECT_TRUE(Sheet(window)->asking());

    QTest::mouseClick(Sheet(window)->CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return EditorWindows().isEmpty() && window.isNull(); }));
    EXPECT_EQ(Card("macros/2.macro"), before);
    EXPECT_EQ(ui.messages.size(), 2) << ui.LastMessage().toStdString();
}

// The store of a new timer looks at its number first; the window closed while the device held that
// look. The store goes on under the Navigator: once the look is answered, the timer is stored through
// the Navigator's own requests, and the device is told to take it up.
TEST_F(ClosingTest, AStoreWhoseLookWasUnderWayWhenTheWindowClosedGoesOnUnderTheNavigator)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window;
    int64_t number = -1;
    FakeDevice::Held look = ClosedWhileTheLookIsHeld(window, &number);
    ASSERT_FALSE(HasFailure());
    const QString path = QStringLiteral("timers/%1.timer").arg(number);
    ASSERT_FALSE(server.Exists("shows/Demo/" + path));

    look.Release();
    const QByteArray reload = "/exe.cgi?usr=-1&cmd=LOAD+TIMERS";
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/" + path) && fake.Targets().contains(reload); },
                          15000))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(Requests("PUT", "/sdcard/shows/Demo/" + path.toUtf8()), 1);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
}

// The same store refused once its look is answered: told once, over the Navigator.
TEST_F(ClosingTest, AStoreWhoseLookWasUnderWayWhenTheWindowClosedIsToldOverTheNavigatorWhenRefused)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window;
    int64_t number = -1;
    FakeDevice::Held look = ClosedWhileTheLookIsHeld(window, &number);
    ASSERT_FALSE(HasFailure());
    const QByteArray file = QStringLiteral("/sdcard/shows/Demo/timers/%1.timer").arg(number).toUtf8();
    fake.ScriptPut(file, FakeDevice::Reply("refused", 500));

    look.Release();
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1; }, 15000));
    EXPECT_EQ(ui.messages.first().message, QStringLiteral("Timer %1 could not be stored.").arg(number));
    EXPECT_EQ(ui.messageWindows.first(), NavigatorWindow::Instance());
    EXPECT_EQ(Requests("PUT", file), 1) << "the store went, and was refused";
}

TEST_F(ClosingTest, CtrlWOnAProjectStoresItsNotesInTheFolder)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    EditorWindowTesting::Project project({}, "description = \"Old notes\";\n");
    QPointer<EditorWindow> window = ProjectWithNotesTyped(project);
    ASSERT_TRUE(window);

    PressCtrl(window, Qt::Key_W);
    ASSERT_TRUE(waitUntil([&] { return EditorWindows().isEmpty() && window.isNull(); }));
    EXPECT_EQ(Folder(project, "show.cfg"), "description = \"New notes\";\n");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
}

TEST_F(ClosingTest, AProjectFolderThatRefusesTheNotesIsToldAndCloseAnywayLeavesItAsItWas)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    EditorWindowTesting::Project project({}, "description = \"Old notes\";\n");
    QPointer<EditorWindow> window = ProjectWithNotesTyped(project);
    ASSERT_TRUE(window);
    // A folder where the settings file was: no file can be written in its place.
    ASSERT_TRUE(QFile::remove(project.dir.filePath("show.cfg")));
    ASSERT_TRUE(QDir(project.dir.path()).mkdir("show.cfg"));

    PressCtrl(window, Qt::Key_W);
    ASSERT_TRUE(waitUntil([&] { return Sheet(window) && Sheet(window)->asking(); }));
    ASSERT_EQ(ui.messages.size(), 1);
    const QString folderName = QDir(project.dir.path()).dirName();
    EXPECT_EQ(ui.messages.first().message, "The notes of \"" + folderName + "\" could not be stored.");
    EXPECT_EQ(ui.messages.first().explanation,
              "It was refused (error 403): the card or folder may be read-only or full.");
    EXPECT_EQ(Sheet(window)->MessageLabel()->text(),
              "Close \"" + folderName + "\" without the changes that could not be stored?");
    EXPECT_EQ(EditorWindows().size(), 1);

    QTest::mouseClick(Sheet(window)->CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return EditorWindows().isEmpty() && window.isNull(); }));
    EXPECT_TRUE(QFileInfo(project.dir.filePath("show.cfg")).isDir());
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
}

TEST_F(ClosingTest, CtrlQStoresTheEditsOfEveryWindowThenQuits)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> controller = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(controller);
    EditorWindowTesting::Project project({}, "description = \"Old notes\";\n");
    QPointer<EditorWindow> offline = ProjectWithNotesTyped(project);
    ASSERT_TRUE(offline);

    PressCtrl(offline, Qt::Key_Q);
    ASSERT_TRUE(waitUntil([&] { return controller.isNull() && offline.isNull() && TheApp().IsQuitting(); }, 15000));
    EXPECT_EQ(Card("macros/2.macro"), MacroFileBytes("Stage Changed", "GO 2"));
    EXPECT_EQ(Folder(project, "show.cfg"), "description = \"New notes\";\n");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
}

// ---- a quit nobody answers: the desktop session ends, or a service manager stops the program


class QuitSignalTest : public ClosingTest, public testing::WithParamInterface<int> {
protected:
    // The log's lines of macro 2's store given up by the quit.
    static QStringList GivenUp(const LogCapture &log)
    {
        QStringList given;
        for (const LogCapture::Line &line : log.lines)
            if (line.text.startsWith("Quitting: Macro 2 on "))
                given << line.text;
        return given;
    }
};

TEST_P(QuitSignalTest, TheSignalStoresTheEditsAsksNothingAndQuitsOnceTheDeviceHasThem)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    const QuitSignals handlers(kNeverMs);
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/macros/2.macro", "PUT");
    LogCapture log;

    std::raise(GetParam());
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }, 15000));
    EXPECT_TRUE(window) << "the window waits for its store";
    EXPECT_FALSE(TheApp().IsQuitting());
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }, 15000));
    EXPECT_EQ(Card("macros/2.macro"), MacroFileBytes("Stage Changed", "GO 2"));
    EXPECT_TRUE(ui.calls.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_FALSE(log.Holds("Quitting:")) << "nothing given up";
}


TEST_F(ClosingTest, SIGTERMWhileTheDeviceHoldsTheStoreQuitsOnceItsWaitIsOverLoggingTheStore)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    // Applied, and held by the device; the bound is the test's, which the store outlasts however long
    // the program waits.
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/macros/2.macro", "PUT");
    auto *macros = qobject_cast<MacrosEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(macros);
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }, 15000));
    const QuitSignals handlers(100);
    LogCapture log;

    std::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }, 15000));
    EXPECT_EQ(held.Waiting(), 1) << "the quit did not wait for the store's answer";
    EXPECT_TRUE(ui.calls.isEmpty()) << ui.LastMessage().toStdString();
    // One line for the one store: its PUT is not told again as a change of the window's.
    QStringList quitting;
    for (const LogCapture::Line &line : log.lines)
        if (line.text.startsWith("Quitting: "))
            quitting << line.text;
    EXPECT_EQ(quitting, QStringList{"Quitting: Macro 2 on \"Rack\" may or may not have been stored: the device had "
                                    "not answered when the program quit."});
    held.Release();
}

// The store goes unanswered and is read back; the device answers the read no more than the store.
// The store is named once in the log, as the one whose read-back had no answer either.
TEST_P(QuitSignalTest, AfterAStoreNeverAnsweredItWaitsForTheReadBackThenLogsTheStoreOnceAsUnknown)
{
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    FakeDevice::Held readBack = StoreOfMacroTwoGoesUnanswered();
    const QuitSignals handlers(kNeverMs);
    LogCapture log;

    std::raise(GetParam());
    ASSERT_TRUE(waitUntil([&] { return readBack.Waiting() == 1; }, 15000));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_TRUE(window) << "the read-back may still say what the device holds";
    EXPECT_FALSE(TheApp().IsQuitting());
    // The wait is over: the test shortens it now.
    std::raise(GetParam());
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }, 15000));
    EXPECT_TRUE(log.Holds("Quitting: not shown: Macro 2 may or may not have been stored: no answer came from the "
                          "device."));
    const QStringList given = GivenUp(log);
    EXPECT_EQ(given, QStringList{"Quitting: Macro 2 on \"Rack\" may or may not have been stored: the device has not "
                                 "answered since."});
    EXPECT_TRUE(ScriptedUi::Instance().calls.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
    readBack.Release();
}

// Macro 2 applied, unanswered and read back without an answer, then applied again: the store under
// way and the read-back are of the one record, which the log names once, as the later store.
TEST_P(QuitSignalTest, ARecordStoredAgainWhileItsReadBackWaitsIsLoggedOnce)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    auto *macros = qobject_cast<MacrosEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(macros);
    FakeDevice::Held readBack = StoreOfMacroTwoGoesUnanswered();
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return readBack.Waiting() == 1 && ui.messages.size() == 1; }, 15000));
    EXPECT_EQ(ui.messages.first().message, "Macro 2 may or may not have been stored: no answer came from the device.");
    SuperTextField *name = macros->propertiesPanel->NameField;
    name->setFocus();
    QTest::keyClicks(name, " Again");
    const qsizetype stores = fake.requests.size();
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return fake.requests.size() > stores && fake.requests.last().method == "PUT"; }, 15000));
    const QuitSignals handlers(kNeverMs);
    LogCapture log;

    std::raise(GetParam());
    ASSERT_TRUE(waitUntil([&] { return TheApp().AsksNothing(); }, 15000));
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_TRUE(window) << "the store and the read-back are waited for";
    std::raise(GetParam());
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }, 15000));
    const QStringList given = GivenUp(log);
    EXPECT_EQ(given, QStringList{"Quitting: Macro 2 on \"Rack\" may or may not have been stored: the device had not "
                                 "answered when the program quit."});
    readBack.Release();
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, testing::ValuesIn(QuitSignals::kSignals),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

TEST_F(ClosingTest, ASecondSIGTERMQuitsAtOnce)
{
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    const QuitSignals handlers(kNeverMs);
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/macros/2.macro", "PUT");
    LogCapture log;

    std::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }, 15000));
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_TRUE(window);
    std::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }, 15000));
    EXPECT_EQ(held.Waiting(), 1);
    EXPECT_TRUE(log.Holds("Quitting: Macro 2 on \"Rack\" may or may not have been stored"));
    EXPECT_TRUE(ScriptedUi::Instance().calls.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
    held.Release();
}

TEST_F(ClosingTest, SIGTERMAfterARefusedStoreShowsNothingAndLogsTheEditsThatAreLost)
{
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    const QByteArray before = Card("macros/2.macro");
    const QuitSignals handlers(kNeverMs);
    fake.ScriptPut("/sdcard/shows/Demo/macros/2.macro",
                   FakeDevice::Reply("<html><body>Internal Server Error</body></html>", 500));
    LogCapture log;

    std::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }, 15000));
    EXPECT_EQ(Card("macros/2.macro"), before);
    EXPECT_TRUE(ScriptedUi::Instance().calls.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
    EXPECT_TRUE(log.Holds("Quitting: not shown: Macro 2 could not be stored."));
    EXPECT_TRUE(log.Holds("Quitting: changes to \"Demo\" that were not stored are lost."));
}

// A question the close would ask counts as declined: macro 2 renumbered onto macro 1 does not
// replace it, and nothing of it is stored; the log says its edits are lost.
TEST_F(ClosingTest, SIGTERMDeclinesTheQuestionOfAReplacingRenumberSoNothingIsReplaced)
{
    QPointer<EditorWindow> window = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(window);
    auto *macros = qobject_cast<MacrosEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(macros);
    SuperTextField *number = macros->propertiesPanel->NumberField;
    number->setFocus();
    number->selectAll();
    QTest::keyClick(number, Qt::Key_Backspace);
    QTest::keyClicks(number, "1");
    const QByteArray house = Card("macros/1.macro");
    const QByteArray stage = Card("macros/2.macro");
    ASSERT_FALSE(house.isEmpty());
    const QuitSignals handlers(kNeverMs);
    LogCapture log;

    std::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }, 15000));
    EXPECT_EQ(Card("macros/1.macro"), house) << "nothing replaced";
    EXPECT_EQ(Card("macros/2.macro"), stage) << "nothing stored";
    EXPECT_TRUE(ScriptedUi::Instance().calls.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
    EXPECT_TRUE(log.Holds("Quitting: not shown:"));
    EXPECT_TRUE(log.Holds("Quitting: changes to \"Demo\" that were not stored are lost."));
}

// A signal while the question of a renumber is up, the number having been refused once for a file
// only the card held: the question counts as declined and the program quits at once, nothing replaced.
class QuestionAtSignalTest : public ClosingTest, public testing::WithParamInterface<bool> {};

TEST_P(QuestionAtSignalTest, ARefusedRenumbersQuestionUpAtTheSignalQuitsAtOnce)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const bool offline = GetParam();
    EditorWindowTesting::Project project;
    QPointer<EditorWindow> window;
    if (offline) {
        project.Write("macros/1.macro", MacroFileBytes("House", "GO 1"));
        project.Write("macros/2.macro", MacroFileBytes("Stage", "GO 2"));
        EditorWindow *opened = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        ASSERT_TRUE(opened && EditorWindowTesting::ClickItem(opened, "Macros", "RESOURCES"));
        window = MacroTwoRenamed(opened);
    } else {
        window = ControllerWithMacroTwoRenamed();
    }
    ASSERT_TRUE(window);
    auto *macros = qobject_cast<MacrosEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(macros);
    const QByteArray other = MacroFileBytes("Other Client", "GO 9");
    const auto onCard = [&] {
        if (!offline)
            return Card("macros/9.macro");
        QFile file(project.dir.filePath("macros/9.macro"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    if (offline)
        project.Write("macros/9.macro", other);
    else
        server.WriteFile(QStringLiteral("shows/Demo/macros/9.macro"), other);
    SuperTextField *number = macros->propertiesPanel->NumberField;
    const auto typeNumber = [number](const char *typed) {
        number->setFocus();
        number->selectAll();
        QTest::keyClick(number, Qt::Key_Backspace);
        QTest::keyClicks(number, typed);
    };
    typeNumber("9");
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && (offline || Quiet()); }, 15000))
        << ui.LastMessage().toStdString();
    ASSERT_TRUE(ui.messages.last().message.startsWith("Macro 9 could not be stored.")) << ui.LastMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return macros->ObjectList->RowWithID(9, {}, 0) >= 0; }, 15000)) << "the file is listed";
    QTest::mouseClick(macros->RevertButton, Qt::LeftButton);
    typeNumber("9");

    const QuitSignals handlers(kNeverMs);
    LogCapture log;
    log.SetRules(QStringLiteral("brevant.platform.info=true"));
    // The question comes up now that the list shows macro 9, as the program shows it; the signal
    // comes while it is up, and nobody answers it.
    std::optional<RealDialogs::RealUi> real(std::in_place);
    RealDialogs::MessageWatch watch([](QMessageBox *) { std::raise(SIGTERM); });
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    const bool closed = waitUntil([&] { return window.isNull(); }, 15000);
    real.reset();
    ASSERT_TRUE(closed) << "the quit waits for the window";
    ASSERT_EQ(watch.texts.size(), 1);
    EXPECT_TRUE(watch.texts.first().endsWith("which will overwrite the existing Macro 9?"))
        << watch.texts.first().toStdString();
    EXPECT_FALSE(log.Holds("Quitting now,")) << "the quit waited out its time";
    // Closed by the quit itself, whichever window the framework would have closed first.
    EXPECT_TRUE(log.Holds("closed, nobody is there to answer it: " + watch.texts.value(0)));
    EXPECT_EQ(onCard(), other) << "nothing replaced";
}

INSTANTIATE_TEST_SUITE_P(Shows, QuestionAtSignalTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Offline" : "Controller");
                         });

TEST_F(ClosingTest, DontQuitAfterARefusedStoreKeepsTheProgramAndQuitAnywayThenQuits)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> controller = ControllerWithMacroTwoRenamed();
    ASSERT_TRUE(controller);
    EditorWindowTesting::Project project({}, "description = \"Old notes\";\n");
    QPointer<EditorWindow> offline = ProjectWithNotesTyped(project);
    ASSERT_TRUE(offline);
    const QByteArray before = Card("macros/2.macro");
    fake.ScriptPut("/sdcard/shows/Demo/macros/2.macro",
                   FakeDevice::Reply("<html><body>Internal Server Error</body></html>", 500));

    PressCtrl(controller, Qt::Key_Q);
    ASSERT_TRUE(waitUntil([&] { return Sheet(controller) && Sheet(controller)->asking(); }, 15000));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().message, "Macro 2 could not be stored.");
    EXPECT_EQ(ui.messages.first().explanation, "An internal error occurred on the device.");
    ClosingSheet *sheet = Sheet(controller);
    EXPECT_EQ(sheet->MessageLabel()->text(), "Quit without the changes to \"Demo\" that could not be stored?");
    EXPECT_EQ(sheet->ExplanationLabel()->text(), "Macro 2 could not be stored. They are lost when the program quits. "
                                                 "Don't Quit keeps the program and the window open, with the changes "
                                                 "still to apply.");
    EXPECT_EQ(sheet->CloseButton()->text(), "Quit Anyway");
    EXPECT_EQ(sheet->KeepButton()->text(), "Don't Quit");
    // The project's window stored its notes and closed meanwhile.
    ASSERT_TRUE(waitUntil([&] { return offline.isNull(); }));
    EXPECT_EQ(Folder(project, "show.cfg"), "description = \"New notes\";\n");

    QTest::mouseClick(sheet->KeepButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !controller->isClosing(); }));
    EXPECT_FALSE(TheApp().IsQuitting());
    EXPECT_EQ(EditorWindows(), QList<EditorWindow *>{controller.data()});
    auto *macros = qobject_cast<MacrosEditorPanel *>(EditorWindowTesting::CurrentPage(controller));
    ASSERT_TRUE(macros);
    EXPECT_TRUE(macros->touched());
    EXPECT_EQ(macros->propertiesPanel->NameField->Text(), "Stage Changed");
    EXPECT_EQ(Card("macros/2.macro"), before);

    // Asked again, the store is refused again and told again; Quit Anyway goes without it.
    PressCtrl(controller, Qt::Key_Q);
    ASSERT_TRUE(waitUntil([&] { return Sheet(controller) && Sheet(controller)->asking(); }, 15000));
    EXPECT_EQ(ui.messages.size(), 2);
    QTest::mouseClick(Sheet(controller)->CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return controller.isNull() && TheApp().IsQuitting(); }, 15000));
    EXPECT_EQ(Card("macros/2.macro"), before);
    EXPECT_EQ(ui.messages.size(), 2) << ui.LastMessage().toStdString();
}

} // namespace
