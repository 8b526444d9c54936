// Every kind of window closed while a real message or file chooser is up over it (its show folder
// went, its device restarted, the user closed it from another window): a window that goes takes the
// dialog along and the code that asked hears Cancel, the window is still there when that code goes
// on, and it goes only afterwards. Before, it went inside the dialog's own loop and took the dialog
// along, or the dialog stayed on screen alone.
// The same for each kind of loop (message, chooser, pop-up menu, drag) over each kind of thing that
// goes (an editor window, a window opened from the navigator, a tab, a page), which must also stay
// quiet while it waits to go.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QEventLoop>
#include <QMimeData>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "UserChoices.h"
#include "FakeDevice.h"
#include "RealDialogs.h"
#include "TestShow.h"
#include "TextFitWindows.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "admin/NetworkSettingsWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "model/MacroResource.h"
#include "panels/QVResourceListBox.h"
#include "admin/TimeSettingsWindow.h"
#include "app/NavigatorWindow.h"
#include "app/PreferencesWindow.h"
#include "live/MerrowMonitorWindow.h"
#include "live/SACNMonitorWindow.h"
#include "platform/BlockingCalls.h"
#include "platform/Dialogs.h"
#include "platform/TabPanel.h"

namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

// The two kinds of blocking call a window's code makes over it, answered as the user answers them.
struct DialogCall {
    const char *what;
    std::function<QString(QWidget *)> call;
    std::function<bool()> answer;
    QString expected;
    // What the call answers when the dialog goes with its window.
    QString cancelled;
};

class WindowsClosedUnderDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        QString error;
        ASSERT_TRUE(TestShow::Write(server.SdCard() + "/shows/Demo", &error)) << error.toStdString();
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        fake.Script("/get.cgi?req=ss", Status(0xFFF, 0, 1).StringValue());
        fake.Script("/get.cgi", QByteArray());
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = DemoDevice(fake.Address());
        QFile file(chosen.filePath("cues.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        ScriptedUi::Instance().CloseWindows([this] {
            CloseEditorWindows();
            UiTesting::CloseAllWindows();
            device.reset();
        });
    }

    std::vector<DialogCall> Calls() const
    {
        const QString folder = chosen.path();
        return {
            {"message",
             [](QWidget *window) {
                 platform::MessageDialog dialog;
                 dialog.message = QStringLiteral("Macro 1 could not be stored.");
                 dialog.cancelText = QStringLiteral("Cancel");
                 return platform::Ui::Current().ShowMessage(dialog, window) == platform::MessageAnswer::Action
                            ? QStringLiteral("OK")
                            : QStringLiteral("Cancel");
             },
             [] { return RealDialogs::ClickMessageButton(QStringLiteral("OK")); }, QStringLiteral("OK"),
             QStringLiteral("Cancel")},
            {"file chooser",
             [folder](QWidget *window) {
                 return platform::Ui::Current().ChooseOpenFile(window, QStringLiteral("Import Cues"), QString(), folder);
             },
             [] { return RealDialogs::TypeIntoFileChooser(QStringLiteral("cues.txt")); },
             chosen.filePath("cues.txt"), QString()},
        };
    }

    // Opens the window with open, makes each call over it while it closes, and checks what the user
    // and the caller see.
    void CloseUnderEachCall(const QString &what, const std::function<QWidget *()> &open)
    {
        for (const DialogCall &c : Calls()) {
            SCOPED_TRACE((what + " under a " + c.what).toStdString());
            QPointer<QWidget> window = open();
            ASSERT_TRUE(window) << "nothing opened";
            ASSERT_TRUE(waitUntil([&] { return window && window->isVisible(); })) << "never shown";
            window->activateWindow();
            ASSERT_TRUE(waitUntil([&] { return window && QApplication::activeWindow() == window->window(); }))
                << "never active";
            const bool deletesItself = window->testAttribute(Qt::WA_DeleteOnClose);
            const RealDialogs::Run run = RealDialogs::CloseUnder(window, c.call, c.answer);
            // A window that goes takes its dialog along, answered as cancelled; one only hidden keeps it.
            EXPECT_EQ(run.answered, !run.windowHeld) << "the dialog outlived its window, or went with one that stays";
            EXPECT_EQ(run.answer, run.windowHeld ? c.cancelled : c.expected);
            if (deletesItself) {
                EXPECT_TRUE(run.windowHeld);
            }
            EXPECT_TRUE(run.dialogOverWindow);
            EXPECT_TRUE(run.windowAfterAnswer) << "the window went before the call returned";
            if (deletesItself) {
                EXPECT_TRUE(waitUntil([&] { return window.isNull(); })) << "never deleted";
            }
            EXPECT_EQ(platform::BlockingCalls::Running(), 0);
            if (window) {
                window->hide();
                window->deleteLater();
            }
            ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        }
    }

    QTemporaryDir chosen;
    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
};

// The dialogs, sheets and pop-ups of the navigator and of the pages, the diagnostic windows and the
// device's monitor windows, each opened as its opener opens it. The transfer windows that close
// themselves once their work is done are left out: they would not wait for the close.
TEST_F(WindowsClosedUnderDialogsTest, EveryDialogSheetPopupAndMonitorWindow)
{
    TextFitWindows::Scene scene(device);
    for (const TextFitWindows::Entry &entry : TextFitWindows::Table()) {
        if (entry.closesItself)
            continue;
        CloseUnderEachCall(entry.what, [&] { return entry.open(scene); });
    }
}

TEST_F(WindowsClosedUnderDialogsTest, TheEditorWindowOfAProjectAndOfADevice)
{
    Project project({"macros/"});
    CloseUnderEachCall("offline editor window",
                       [&]() -> QWidget * { return OpenWindow(project.device, project.ShowPath()); });
    CloseUnderEachCall("device's editor window", [&]() -> QWidget * {
        TheApp().InvokeEditorWindow(device, "shows/Demo/");
        EXPECT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 60000));
        return EditorWindows().value(0);
    });
}

TEST_F(WindowsClosedUnderDialogsTest, ThePreferencesSettingsAndNetworkMonitorWindows)
{
    const auto freePort = [] {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        return probe.localPort();
    };
    const auto savedSACN = SACNMonitorWindow::sEndpoint;
    const auto savedMerrow = MerrowMonitorWindow::sEndpoint;
    const auto restore = qScopeGuard([&] {
        SACNMonitorWindow::sEndpoint = savedSACN;
        MerrowMonitorWindow::sEndpoint = savedMerrow;
    });
    SACNMonitorWindow::sEndpoint.port = freePort();
    SACNMonitorWindow::sEndpoint.interfaceAddress = QHostAddress(QHostAddress::LocalHost);
    MerrowMonitorWindow::sEndpoint.port = freePort();
    MerrowMonitorWindow::sEndpoint.interfaceAddress = QHostAddress(QHostAddress::LocalHost);

    CloseUnderEachCall("preferences window", [] { return PreferencesWindow::Instance(); });
    CloseUnderEachCall("time settings window", [&] {
        auto *window = new TimeSettingsWindow(device, NavigatorWindow::Instance(), App::Discovery());
        platform::Dialogs::Open(window);
        return window;
    });
    CloseUnderEachCall("network settings window", [&] {
        auto *window = new NetworkSettingsWindow(device, NavigatorWindow::Instance());
        platform::Dialogs::Open(window);
        return window;
    });
    CloseUnderEachCall("sACN monitor", [] {
        SACNMonitorWindow *window = SACNMonitorWindow::Instance();
        window->show();
        return window;
    });
    CloseUnderEachCall("station-hub monitor", [] {
        MerrowMonitorWindow *window = MerrowMonitorWindow::Instance();
        window->show();
        return window;
    });
}

// A call that runs a loop of its own, made over a widget as that widget's code makes it. The scripted
// Ui runs its hook where the loop would run.
struct LoopKind {
    const char *what;
    std::function<void()> ScriptedUi::*whileOpen;
    std::function<void(QWidget *over)> call;
};

std::vector<LoopKind> LoopKinds()
{
    return {
        {"message", &ScriptedUi::whileMessageOpen,
         [](QWidget *over) {
             platform::MessageDialog dialog;
             dialog.message = QStringLiteral("Macro 1 could not be stored.");
             platform::Ui::Current().ShowMessage(dialog, over);
         }},
        {"file chooser", &ScriptedUi::whileFileOpen,
         [](QWidget *over) {
             platform::Ui::Current().ChooseOpenFile(over, QStringLiteral("Import Cues"), QString(), QString());
         }},
        {"pop-up menu", &ScriptedUi::whilePopupOpen,
         [](QWidget *over) {
             platform::Ui::Current().PopupMenu({QStringLiteral("Copy"), QStringLiteral("Paste")},
                                               over->mapToGlobal(QPoint(10, 10)));
         }},
        {"drag", &ScriptedUi::whileDragOpen,
         [](QWidget *over) {
             auto *drag = new QDrag(over);
             auto *data = new QMimeData;
             data->setText(QStringLiteral("Macro 1"));
             drag->setMimeData(data);
             platform::Ui::Current().Drag(drag, Qt::CopyAction, Qt::CopyAction);
         }},
    };
}

// Something of the program that goes while a loop runs over it, and how it goes.
struct Closing {
    const char *what;
    // The widget that goes; the call is made over it.
    std::function<QWidget *()> open;
    std::function<void(QWidget *)> close;
};

// Each kind of loop over each kind of thing that goes under it (an editor window, a window opened from
// the navigator, a tab, a page of the editor window): the loop ends with its caller's widget still
// there, the widget goes once it has, and nothing more is shown meanwhile, though the widget's poll
// was due and a reply for it told a failure over it.
TEST_F(WindowsClosedUnderDialogsTest, EachKindOfWindowTabAndPageClosedUnderEachKindOfLoop)
{
    Project project({"macros/"});
    QPointer<EditorWindow> pageWindow;
    QPointer<platform::TabPanel> tabs;
    const std::vector<Closing> closings = {
        {"editor window", [&]() -> QWidget * { return OpenWindow(project.device, project.ShowPath()); },
         [](QWidget *window) { window->close(); }},
        {"time settings window",
         [&]() -> QWidget * {
             auto *window = new TimeSettingsWindow(device, NavigatorWindow::Instance(), App::Discovery());
             platform::Dialogs::Open(window);
             return window;
         },
         [](QWidget *window) { window->close(); }},
        {"tab",
         [&]() -> QWidget * {
             auto *window = new QWidget;
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->resize(400, 300);
             tabs = new platform::TabPanel(window);
             tabs->setGeometry(8, 8, 380, 280);
             tabs->AddPage(QStringLiteral("Snapshot"));
             QWidget *stream = tabs->AddPage(QStringLiteral("Stream"));
             tabs->SetValue(1);
             window->show();
             return stream;
         },
         [&](QWidget *) { tabs->RemovePage(1); }},
        {"page",
         [&]() -> QWidget * {
             pageWindow = OpenWindow(project.device, project.ShowPath());
             pageWindow->SelectItemByName("Notes", "SETTINGS");
             return CurrentPage(pageWindow);
         },
         [&](QWidget *) { pageWindow->SelectItemByName("General", "SETTINGS"); }},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const LoopKind &loop : LoopKinds()) {
        for (const Closing &closing : closings) {
            SCOPED_TRACE(std::string(closing.what) + " under a " + loop.what);
            QPointer<QWidget> gone = closing.open();
            ASSERT_TRUE(gone) << "nothing opened";
            ASSERT_TRUE(waitUntil([&] { return gone && gone->isVisible(); })) << "never shown";
            const qsizetype told = ui.messages.size();
            bool ranUnder = false;
            bool thereUnderTheLoop = false;
            ui.*loop.whileOpen = [&] {
                ui.*loop.whileOpen = nullptr;
                ranUnder = true;
                // The call's own loop, where the close comes from. Once it has come through (an editor
                // window may first wait for what is under way), the widget's poll falls due at each turn
                // and a reply tells a failure over it; three turns later the user answers.
                QEventLoop own;
                QTimer::singleShot(0, &own, [&] { closing.close(gone); });
                int turnsLeft = 3;
                QTimer turns;
                QObject::connect(&turns, &QTimer::timeout, &own, [&] {
                    if (gone && !platform::BlockingCalls::Holds(gone))
                        return;
                    if (turnsLeft-- == 3 && gone) {
                        auto *poll = new QTimer(gone);
                        QObject::connect(poll, &QTimer::timeout, gone, [&] {
                            platform::MessageDialog failure;
                            failure.message = QStringLiteral("The device does not answer.");
                            platform::Ui::Current().ShowMessage(failure, gone);
                        });
                        poll->start(0);
                        QTimer::singleShot(0, gone, [&] {
                            platform::MessageDialog refused;
                            refused.message = QStringLiteral("Macro 2 could not be stored.");
                            platform::Ui::Current().ShowMessage(refused, gone);
                        });
                    }
                    if (turnsLeft < 0)
                        own.quit();
                });
                turns.start(0);
                // A close that never comes through fails here rather than hangs.
                QTimer::singleShot(15000, &own, [&] {
                    ADD_FAILURE() << "the close never came through";
                    own.quit();
                });
                own.exec();
                thereUnderTheLoop = !gone.isNull();
            };
            // Made from the event loop, as the widget's own code makes it.
            bool returned = false;
            bool thereOnReturn = false;
            QTimer::singleShot(0, gone, [&] {
                loop.call(gone);
                returned = true;
                thereOnReturn = !gone.isNull();
            });
            ASSERT_TRUE(waitUntil([&] { return returned; }, 20000)) << "the call never returned";
            EXPECT_TRUE(ranUnder);
            EXPECT_TRUE(thereUnderTheLoop) << "deleted under the loop";
            EXPECT_TRUE(thereOnReturn) << "deleted before the call returned";
            EXPECT_EQ(platform::BlockingCalls::Running(), 0);
            EXPECT_TRUE(waitUntil([&] { return gone.isNull(); })) << "never deleted";
            QStringList more;
            for (qsizetype i = told; i < ui.messages.size(); ++i)
                more << ui.messages[i].message;
            const QStringList expected =
                loop.whileOpen == &ScriptedUi::whileMessageOpen ? QStringList{"Macro 1 could not be stored."} : QStringList{};
            EXPECT_EQ(more, expected);
            if (tabs) {
                tabs->window()->close();
                ASSERT_TRUE(waitUntil([&] { return tabs.isNull(); }));
            }
            if (pageWindow) {
                pageWindow->close();
                ASSERT_TRUE(waitUntil([&] { return pageWindow.isNull(); }));
            }
        }
    }
}

// The Macros page of window with macro 1 chosen in its list, as a click chooses it.
MacrosEditorPanel *MacroOneChosen(EditorWindow *window)
{
    if (!ClickItem(window, "Macros", "RESOURCES"))
        return nullptr;
    auto *page = qobject_cast<MacrosEditorPanel *>(CurrentPage(window));
    if (!page)
        return nullptr;
    const auto row = [page] { return page->ObjectList->RowWithID(1, {}, 0); };
    if (!waitUntil([&] { return row() >= 0 && !page->ObjectList->rowData(row())->loading; }, 15000))
        return nullptr;
    const QVResourceListBox *list = page->ObjectList;
    const QPoint cell(list->ColumnLeft(2) + 4, list->HeadingHeight() + row() * list->DefaultRowHeight() + 4);
    QTest::mouseClick(page->ObjectList->viewport(), Qt::LeftButton, {}, cell);
    if (!waitUntil([&] { return page->propertiesPanel->NumberField->Text() == "1"; }))
        return nullptr;
    return page;
}

QString MacroNameInFile(const QString &file)
{
    QFile record(file);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    MacroResource macro(1);
    macro.StringValue(record.readAll());
    return macro.name;
}

// The tester's sequence: an offline show opened with File > Open…, macro 1's name changed without
// Apply, the show's folder moved away on the disk, Timers clicked. The edit's store fails for want of
// the folder, which is then found gone: the window says once that it must close, and that alone, and
// goes once OK is clicked. The moved show is as it was.
TEST_F(WindowsClosedUnderDialogsTest, AShowFolderMovedAwayClosesTheWindowFromItsOneMessage)
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString show = root.filePath("Demo");
    QString error;
    ASSERT_TRUE(TestShow::Write(show, &error)) << error.toStdString();
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    navigator->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == navigator; }));
    ScriptedUi::Instance().fileAnswers.enqueue(show);
    ASSERT_NO_FATAL_FAILURE(UserChoices::ChooseMenuBarItem(navigator, "File", "Open…"));
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    QPointer<EditorWindow> window = EditorWindows().first();
    ASSERT_TRUE(OfflineSettled());
    window->activateWindow();
    MacrosEditorPanel *page = MacroOneChosen(window);
    ASSERT_TRUE(page);
    UserChoices::Retype(page->propertiesPanel->NameField, "Foyer");
    const QString moved = elsewhere.filePath("Demo");
    ASSERT_TRUE(QDir().rename(show, moved));

    const RealDialogs::RealUi real;
    bool closeAnswered = false;
    // Any message is answered, so that one told besides shows in the texts rather than hangs the test.
    RealDialogs::MessageWatch watch([&](QMessageBox *box) {
        const bool closing = box->text().startsWith("This window must close");
        EXPECT_TRUE(RealDialogs::ClickButton(box, "OK"));
        closeAnswered = closeAnswered || closing;
    });
    ASSERT_TRUE(ClickItem(window, "Timers", "TRIGGERS"));
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return !RealDialogs::Up(); }));
    EXPECT_TRUE(closeAnswered);
    EXPECT_EQ(watch.texts, QStringList({"This window must close because the show file is no longer available."}));
    EXPECT_EQ(MacroNameInFile(moved + "/macros/1.macro"), "House");
    EXPECT_TRUE(EditorWindows().isEmpty());
}

// The same on a controller: the card refuses macro 1's store, and while that is told the device
// restarts with its card failing. Close on the card's message, then OK on the refusal.
TEST_F(WindowsClosedUnderDialogsTest, ACardFailureClosesTheWindowUnderARefusedStore)
{
    fake.ScriptPut("/sdcard/shows/Demo/macros/", FakeDevice::Reply("<html><body>Internal Server Error</body></html>", 500));
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 60000));
    QPointer<EditorWindow> window = EditorWindows().first();
    window->activateWindow();
    MacrosEditorPanel *page = MacroOneChosen(window);
    ASSERT_TRUE(page);
    UserChoices::Retype(page->propertiesPanel->NameField, "Foyer");

    const RealDialogs::RealUi real;
    QPointer<QMessageBox> refusal;
    RealDialogs::MessageWatch watch([&](QMessageBox *box) {
        if (box->text() == "A problem with the SD Card has been detected.") {
            EXPECT_TRUE(RealDialogs::ClickButton(box, "Close"));
            // The refusal stood over the window: it goes with it, unless it is still up to be answered.
            if (refusal) {
                QTimer::singleShot(0, refusal.data(), [box = refusal] {
                    if (box && box->isVisible())
                        RealDialogs::ClickButton(box, "OK");
                });
            }
            return;
        }
        refusal = box;
        // The device comes back from its restart with a failing card.
        fake.Script("/get.cgi?req=ss", Status(0xFFF, 0, 0, 2).StringValue());
    });
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return !RealDialogs::Up(); }));
    ASSERT_EQ(watch.texts.size(), 2);
    EXPECT_TRUE(watch.texts[0].startsWith("Macro 1 could not be stored.")) << watch.texts[0].toStdString();
    EXPECT_EQ(watch.texts[1], "A problem with the SD Card has been detected.");
    EXPECT_EQ(MacroNameInFile(server.SdCard() + "/shows/Demo/macros/1.macro"), "House");
}

} // namespace
