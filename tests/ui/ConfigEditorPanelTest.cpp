/*
 * Runs a settings panel through loading, editing, applying and reverting one configuration file.
 * One fixture works on a temporary show folder with no device address, the other against a fake
 * device that records what it is sent. Both put a window double between panel and storage, which
 * counts configuration updates and can refuse loads or stores. The usual path is activation, a
 * wait for the load, Edit to mark the page touched, ApplyChanges, then a wait for the store before
 * files and updates are checked. ScriptedUi is shared by the whole process, so both fixtures reset
 * it first.
 */
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RefusingFileRequests.h"
#include "EditorWindowTesting.h"

#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/QVShowConfig.h"
#include "model/LibConfig.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/QVConfigEditorPanel.h"

namespace {

// An editor window whose stores can be refused and whose configuration updates are counted.
class CountingEditorWindow : public EditorWindow {
public:
    using EditorWindow::EditorWindow;
    // Both switches may be flipped in the middle of a test; they affect requests made from then
    // on.
    bool refuseStores = false;
    bool refuseLoads = false;
    QList<QByteArray> updates;
    // A refused request never reaches the base class, so the file is left as it was.
    void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                          RequestReply *listener) override
    {
        if (refuseStores)
            RefuseFileRequest(listener, path);
        else
            EditorWindow::RequestStoreFile(path, data, onExisting, listener);
    }
    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        if (refuseLoads)
            RefuseFileRequest(listener, path);
        else
            EditorWindow::RequestLoadFile(path, listener);
    }
    // The text is recorded and still passed on, so tests can check both the number of updates and
    // the window's resulting config().
    void UpdateShowConfig(const QByteArray &text) override
    {
        updates.append(text);
        EditorWindow::UpdateShowConfig(text);
    }
};

// A settings page with one number field bound to "a".
class NumberPage : public QVConfigEditorPanel, public ApplyRevertDelegate {
public:
    // The path starts with a slash and is relative to the show's folder.
    explicit NumberPage(const QString &file) { path = file; }
    // Stands in for the control on screen. It starts at 0, which is neither the 1 in the test
    // files nor the -1 used for a missing setting, so a test can tell whether CopyToFields has
    // run.
    int64_t field = 0;
    // Names of the hooks in the order the panel called them. Tests clear it before the step they
    // are checking.
    QStringList log;
    // The fallback of -1 makes a tree without "a" visible in the field.
    void CopyToFields(const QVariant &, bool) override
    {
        field = config->GetIntValue("a", -1);
        log.append("CopyToFields");
    }
    // Writes to the tree in memory, not to the file. A tree that will not take the value fails the
    // test here.
    void CopyFromFields(const QVariant &) override
    {
        EXPECT_TRUE(config->SetIntValue("a", field));
        log.append("CopyFromFields");
    }
    void DoApply() override { log.append("DoApply"); }
    void DoRevert() override { log.append("DoRevert"); }
    // Acts as the user typing: the field changes first, then the page is marked. The tree is not
    // written here, so the value waits in the field for CopyFromFields.
    void Edit(int64_t value)
    {
        field = value;
        touched(true);
    }
};

// A file that cannot be opened gives a marker text, so that it never compares equal to an empty
// file.
QByteArray ReadAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so the data replaces the whole file. The ASSERT leaves only this helper,
// and the calling test runs on after the failure. The file is closed, and its data flushed, when f
// goes out of scope.
void WriteAll(const QString &file, const QByteArray &data)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// An offline show in a temporary folder, holding a show.cfg with a = 1 and a name. The fixture
// owns the page and the window through plain pointers and deletes both itself.
class ConfigPanelOffline : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        show = dir.path() + "/Demo/";
        QDir().mkpath(show);
        WriteAll(show + "show.cfg", "a = 1;\nname = \"x\";\n");
        editor = new CountingEditorWindow(project, show, std::make_shared<QVShowConfig>(project.get(), show));
        page = new NumberPage("/show.cfg");
        // Host and device are both set before any test activates the page, since loading goes
        // through them.
        page->SetHost(editor);
        page->SetDevice(project.get());
    }
    void TearDown() override
    {
        // The page goes first because it was given the window as its host. The window may already
        // have deleted itself; the pointer is then null and the delete does nothing. Sending the
        // deferred deletes here keeps them from running during the next test.
        delete page;
        delete editor.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Declared first and so destroyed last: the folder is removed after the other members have
    // gone.
    QTemporaryDir dir;
    QString show;
    std::shared_ptr<Brevant> project = Brevant::MakeShared(); // no address: an offline project
    // A window whose show folder goes closes and deletes itself.
    QPointer<CountingEditorWindow> editor;
    NumberPage *page = nullptr;
};

TEST_F(ConfigPanelOffline, ActivationLoadsApplyStoresTheWholeTreeAndTellsTheWindowOnce)
{
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_EQ(page->field, 1) << "offline the file is shown before activation returns";
    page->Edit(5);
    // Drops what loading logged, so the next check sees the hooks of the apply alone.
    page->log.clear();
    page->ApplyChanges();
    EXPECT_EQ(page->log, QStringList({"CopyFromFields", "DoApply"}));
    // The store reads the file first.
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    // The name was never edited, yet it must still be there: the whole tree is written, not just
    // the changed setting.
    const QByteArray stored = ReadAll(show + "show.cfg");
    EXPECT_EQ(stored, "a = 5;\nname = \"x\";\n");
    ASSERT_EQ(editor->updates.size(), 1);
    EXPECT_EQ(editor->updates[0], stored);
    EXPECT_EQ(editor->config()->config->GetIntValue("a", -1), 5);
    EXPECT_FALSE(page->touched());

    // Revert goes back to what was stored, not to what was first loaded.
    page->Edit(9);
    page->log.clear();
    page->RevertConfig();
    // Then a look at what the fields write as shown, which the user's next changes are told against.
    EXPECT_EQ(page->log, QStringList({"DoRevert", "CopyToFields", "CopyFromFields"}));
    EXPECT_EQ(page->field, 5);
    EXPECT_FALSE(page->touched());

    // Untouched: nothing is stored.
    page->ApplyChanges();
    EXPECT_EQ(editor->updates.size(), 1);
}

TEST_F(ConfigPanelOffline, ApplyBeforeAnythingArrivedAndRevertBeforeLoadingDoNothingHarmful)
{
    // No activation came first, so there is no loaded text to put the edit into, and the file must
    // stay as SetUp wrote it.
    page->Edit(3);
    page->ApplyChanges();
    EXPECT_EQ(ReadAll(show + "show.cfg"), "a = 1;\nname = \"x\";\n");
    // With nothing loaded to go back to, Revert leaves a tree without "a". CopyToFields then takes
    // its fallback, and the field goes from the edited 3 to -1.
    page->RevertConfig();
    ASSERT_TRUE(page->config);
    EXPECT_EQ(page->field, -1) << "an empty tree: the page's defaults";
}

TEST_F(ConfigPanelOffline, ATreeReadOnlyUpToAnErrorIsNeverStored)
{
    // Parsing stops at the second line, which has no "=". The tree can hold "a" but not "later",
    // so writing it back would drop that setting.
    const QByteArray broken = "a = 1;\nbroken line\nlater = 2;\n";
    WriteAll(show + "show.cfg", broken);
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    page->Edit(7);
    page->ApplyChanges();
    EXPECT_EQ(ReadAll(show + "show.cfg"), broken) << "the settings after the error are not lost";
    // The edit stays pending, the window hears of no new configuration, and the user gets exactly
    // one message.
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(editor->updates.isEmpty());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_TRUE(ScriptedUi::Instance().LastMessage().contains("could not be applied"));
}

// The file as another client left it can be read only up to an error: the edits cannot go over it
// without losing what follows, so nothing is stored, the user is told, and the edits stay to apply.
TEST_F(ConfigPanelOffline, AFileTheCardHoldsReadableOnlyInPartIsNotStoredOver)
{
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    const QByteArray broken = "a = 1;\nbroken line\nlater = 2;\n";
    // The page has already loaded a sound file, so its own tree is complete. The error can be
    // found only by reading the file again as part of the store.
    WriteAll(show + "show.cfg", broken);
    page->Edit(5);
    page->ApplyChanges();
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    // The file by its name in the show; where the read stopped, in the show's folder.
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The settings file \"show.cfg\" could not be stored.");
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation,
              "The file as the show's folder holds it now could be read only up to an error (line 2: \"line\" where "
              "\"=\" belongs after \"broken\"), so storing over it would lose every setting after that point: nothing "
              "was stored.");
    EXPECT_EQ(ReadAll(show + "show.cfg"), broken) << "the settings after the error are not lost";
    EXPECT_TRUE(page->touched()) << "the edits wait to be applied again";
    EXPECT_EQ(page->field, 5);
}

TEST_F(ConfigPanelOffline, ARefusedOrFailedStoreKeepsTheEditsAndIsTold)
{
    // The window has read the show's settings, as an open window has.
    editor->config()->ReadConfig();
    ASSERT_TRUE(waitUntil([&] { return editor->config()->config != nullptr; }));
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    page->Edit(5);
    editor->refuseStores = true;
    // Taken before the apply, so that the text the window ends up with can be compared with what
    // it held at first.
    const QByteArray loaded = editor->config()->config->StringValue(0);
    page->ApplyChanges();
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The settings file \"show.cfg\" could not be stored.");
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(DeviceCodes::DeviceGone));
    EXPECT_TRUE(page->touched()) << "the edits wait to be applied again";
    ASSERT_FALSE(editor->updates.isEmpty());
    EXPECT_EQ(editor->updates.last(), loaded) << "the window shows again what it had read";

    // The show folder has gone: the offline store fails after the call for want of it, and the window,
    // told once that it must close, closes. The page keeps its edits.
    editor->refuseStores = false;
    // Removed while window and page are still open, so the store itself has to discover the loss.
    QDir(show).removeRecursively();
    page->ApplyChanges();
    ASSERT_TRUE(waitUntil([&] { return editor.isNull(); }));
    // One message is from the refused store above and one from the closing window. The failed
    // store adds none of its own.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 2);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "This window must close because the show file is no longer available.");
    EXPECT_TRUE(page->touched()) << "the edits were not stored";
    // The window no longer exists, so Revert must work from the page's own backup. That still says
    // a = 1, because neither attempt to store 5 succeeded.
    page->RevertConfig();
    EXPECT_EQ(page->field, 1) << "the backup is still the text last loaded";
}

TEST_F(ConfigPanelOffline, ALoadNotSentIsToldFromTheEventLoopAndAssertsNothing)
{
    editor->refuseLoads = true;
    page->NotifyPanelDidBecomeActive();
    // Checked before any event is processed. The refusal is already certain here, but its message
    // may come only after the activation has returned.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << "nothing modal inside the activation";
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_FALSE(page->config);
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The settings file \"show.cfg\" could not be read.");
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(DeviceCodes::DeviceGone));
}

TEST_F(ConfigPanelOffline, EveryActivationRequestsTheFileAgain)
{
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    // The new content differs in both settings: "a" is 4 instead of 1, and "b" has replaced
    // "name". The tree checked below therefore shows which version of the file it was built from.
    WriteAll(show + "show.cfg", "a = 4;\nb = 2;\n");
    // Left unapplied on purpose, so the second activation finds a pending edit.
    page->Edit(8);
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    // The edit goes over what the file holds now, still to apply.
    EXPECT_EQ(page->field, 8);
    // The pending 8 replaces the file's 4, "b" comes from the new file, and "name" from the first
    // load is gone.
    EXPECT_EQ(page->config->StringValue(0), "a = 8;\nb = 2;\n");
    EXPECT_TRUE(page->touched());
    page->ApplyChanges();
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_EQ(ReadAll(show + "show.cfg"), "a = 8;\nb = 2;\n");
}

// The same panel on a fake device. Page returns the panel to the test, which owns it, while the
// fixture owns the window and the device.
class ConfigPanelOnADevice : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        // If this fails, the test body is skipped but TearDown still runs. The editor pointer
        // starts out null, so deleting it then is harmless.
        ASSERT_TRUE(fake.Start());
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(fake.Address()));
        // The show's folder without its trailing slash: the file paths bring their own.
        editor = new CountingEditorWindow(device, "shows/Demo",
                                          std::make_shared<QVShowConfig>(device.get(), "shows/Demo"));
    }
    void TearDown() override
    {
        // The window was built on the device, so it is deleted before the device is released.
        delete editor;
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The caller's pointer ends with the test body, so the page is gone before TearDown deletes
    // the window it uses as host.
    std::unique_ptr<NumberPage> Page(const QString &file)
    {
        auto page = std::make_unique<NumberPage>(file);
        page->SetHost(editor);
        page->SetDevice(device.get());
        return page;
    }
    // Returns the targets as sent, still encoded. The command sits in the query part, hence the
    // match on the start alone.
    QList<QByteArray> Commands() const
    {
        QList<QByteArray> found;
        for (const FakeDevice::Request &r : fake.requests)
            if (r.target.startsWith("/exe.cgi"))
                found.append(r.target);
        return found;
    }
    // Counts PUT requests to any path since the request list was last cleared.
    qsizetype Puts() const
    {
        return std::count_if(fake.requests.begin(), fake.requests.end(),
                             [](const FakeDevice::Request &r) { return r.method == "PUT"; });
    }
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    CountingEditorWindow *editor = nullptr;
};

TEST_F(ConfigPanelOnADevice, AStoredShowConfigIsReloadedOnceAndOtherFilesAreNot)
{
    for (const char *file : {"show.cfg", "variables.cfg"}) {
        SCOPED_TRACE(file);
        // Commands and Puts look at the whole list, so what the first file caused must not count
        // for the second.
        fake.requests.clear();
        editor->updates.clear();
        // The page's path brings the slash that the show's folder lacks, which gives for example
        // /sdcard/shows/Demo/show.cfg.
        fake.Script(QByteArray("/sdcard/shows/Demo/") + file, QByteArray("a = 1;\n"));
        auto page = Page(QString("/") + file);
        page->NotifyPanelDidBecomeActive();
        EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
        ASSERT_TRUE(waitUntil([&] { return page->field == 1; }));
        page->Edit(2);
        page->ApplyChanges();
        const bool isShow = QByteArray(file) == "show.cfg";
        EXPECT_EQ(editor->updates.size(), isShow ? 1 : 0) << "told at once, before the acknowledgement";
        ASSERT_TRUE(waitUntil([&] { return Puts() == 1 && device->BusyWebDAVSockets() == 0; }));
        // The reload command is sent separately from the PUT, so it has to be waited for. For the
        // other file there is no command whose arrival could be awaited.
        if (isShow) {
            ASSERT_TRUE(waitUntil([&] { return !Commands().isEmpty(); }));
        }
        // Let anything else that would follow arrive.
        ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
        // Comparing the whole list also catches a second reload or some other command.
        EXPECT_EQ(Commands(), isShow ? QList<QByteArray>({"/exe.cgi?usr=-1&cmd=LOAD+CONFIG"}) : QList<QByteArray>());
        EXPECT_FALSE(page->touched());
    }
}

TEST_F(ConfigPanelOnADevice, AReplyForAClosedPanelIsDropped)
{
    fake.Script("/sdcard/shows/Demo/show.cfg", QByteArray("a = 1;\n"));
    // Holding the reply keeps the load outstanding while the page is closed.
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/show.cfg");
    auto *page = new NumberPage("/show.cfg");
    page->SetHost(editor);
    page->SetDevice(device.get());
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    page->close();
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    held.Release();
    // The released reply must have been dealt with before the empty log proves anything.
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }));
    EXPECT_TRUE(page->log.isEmpty());
    EXPECT_FALSE(page->config);
    delete page;
}

TEST_F(ConfigPanelOnADevice, AStoreThatFailsOnTheDeviceMarksTheEditsAgain)
{
    fake.Script("/sdcard/shows/Demo/show.cfg", QByteArray("a = 1;\n"));
    auto page = Page("/show.cfg");
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    ASSERT_TRUE(waitUntil([&] { return page->field == 1; }));
    // The window holds the show's settings as the device does.
    editor->config()->UpdateConfigData("a = 1;\n");
    // The load is done, so the new script affects what comes next: the same path now answers 403
    // and the store fails.
    fake.Script("/sdcard/shows/Demo/show.cfg", FakeDevice::Reply("denied", 403));
    page->Edit(2);
    page->ApplyChanges();
    // The edits count as stored until the device answers; its refusal then marks the page touched
    // again.
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(editor->config()->config->GetIntValue("a", -1), 2) << "the window is told at once";
    ASSERT_TRUE(waitUntil([&] { return page->touched(); }));
    // Counted by its text: a failure told late by an earlier test's command may show beside it.
    const auto toldStore = [] {
        // Each comparison adds 0 or 1, so the sum is the number of matching messages.
        int count = 0;
        for (const ScriptedUi::Call &call : ScriptedUi::Instance().calls)
            count += call.kind == "message" && call.text.contains("could not be stored");
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return toldStore() >= 1; }));
    EXPECT_EQ(toldStore(), 1);
    // Nothing was stored, so the device must not be told to load the configuration again.
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_EQ(editor->config()->config->GetIntValue("a", -1), 1) << "and what the device refused is taken back";
    page->RevertConfig();
    EXPECT_EQ(page->field, 1) << "Revert goes back to what the device holds";
}

} // namespace
