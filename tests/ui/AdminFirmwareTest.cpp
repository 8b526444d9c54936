// The firmware update window: its questions by kind and version, the upload and its log.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "admin/FirmwareUpdateWindow.h"
#include "core/PreferencesModule.h"
#include "controls/SuperPushButton.h"
#include "device/Brevant.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"
#include "platform/TextAreaLines.h"

namespace {

using platform::MessageAnswer;

// Drives the firmware update window against a fake device and a scripted user interface that
// answers its questions. Start queues the answers and file choices, then asks a new window to
// update a device; a null result means that no upload began. Otherwise the upload runs while the
// test waits for the Done button to become enabled, after which the log, the bar and the label
// hold the outcome. The fake device keeps the requests it received, so a test can also prove that
// nothing was sent. Questions and answers live in one shared ScriptedUi instance, which has to be
// reset between cases or counts and indexes would run on.
class FirmwareWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        // A fatal failure here keeps the test body from running, since Device needs the address of
        // a started fake.
        ASSERT_TRUE(fake.Start());
        // File and version are separate fields: the questions quote the version given here, while
        // the upload carries the name and bytes of the file.
        images.brevantFile = Image("brevant1.5.0.b2f", "controller image");
        images.brevantVersion = "1.5.0";
        images.tesselFile = Image("tessel2.0.1.t7f", "panel image");
        images.tesselVersion = "2.0.1";
    }
    void TearDown() override
    {
        // The window pointer may be null by now, either because Start never came up with a window
        // or because the window was deleted.
        ScriptedUi::Instance().CloseWindows([this] {
            if (window) {
                // reject() leaves the window open while an upload runs. A test that stopped
                // halfway would leave it in that state, so the button is enabled before the window
                // is told to close.
                window->DoneButton()->setEnabled(true);
                window->reject();
            }
        });
        ScriptedUi::Instance().Reset();
    }
    // Writes a file into the test's own folder and returns its full path. WriteOnly truncates, so
    // a second call with the same name replaces the content, which is how a test swaps the image
    // that SetUp made.
    QString Image(const QString &name, const QByteArray &content)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The file is closed, and its buffered bytes written out, when the local QFile goes out of
        // scope on return.
        return file.fileName();
    }
    // The model decides the kind: the tests use 100 and 160 for a Brevant processor, 4096 for a
    // Tessel touchscreen and 99 for a device that gets no question. The firmware is the version
    // the device is running, which matters to the downgrade question.
    std::shared_ptr<Brevant> Device(qint64 model, const QString &firmware = "1.5.0")
    {
        DeviceIdentity identity;
        identity.firmware = firmware;
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        identity.model = model;
        auto device = Brevant::MakeShared(identity);
        return device;
    }
    // Starts an update of device with the answers given; the window when it came up.
    FirmwareUpdateWindow *Start(const std::shared_ptr<Brevant> &device, QList<MessageAnswer> answers,
                                QStringList files = {})
    {
        // The questions are asked inside StartFirmwareUpdate, so the answers must be queued before
        // it is called, in the order in which the questions will come.
        for (MessageAnswer a : answers)
            ScriptedUi::Instance().messageAnswers.enqueue(a);
        for (const QString &f : files)
            ScriptedUi::Instance().fileAnswers.enqueue(f);
        auto *w = new FirmwareUpdateWindow;
        // The images are those the member holds at this moment; a test that wants others changes
        // them before it calls Start. False covers a device that is not asked about, a cancelled
        // question and a refused file alike.
        if (!w->StartFirmwareUpdate(device, nullptr, images)) {
            delete w;
            return nullptr;
        }
        // Set on success alone: after a refused start the pointer still refers to the window of an
        // earlier start, if that one exists.
        window = w;
        return w;
    }
    // Matches the start of the target, so a query after the path does not matter and requests for
    // other paths are not counted.
    qsizetype Uploads() const
    {
        return std::count_if(fake.requests.begin(), fake.requests.end(),
                             [](const FakeDevice::Request &r) { return r.target.startsWith("/cgi-bin/qvupload.cgi"); });
    }
    QStringList LogLines() const
    {
        // A log that ends in a line break splits into one empty part too many:
        // "Erasing\nWriting\n" gives "Erasing", "Writing" and "". That last part is dropped, while
        // blank lines in between stay and keep the indexes in step with the line numbers LineColor
        // takes.
        QStringList lines = window->ProgressField()->toPlainText().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    FakeDevice fake;
    // Holds the image files for the length of one test and removes them with itself.
    QTemporaryDir dir;
    FirmwareImages images;
    // Becomes null by itself when the window is deleted, so TearDown can test it.
    QPointer<FirmwareUpdateWindow> window;
};

TEST_F(FirmwareWindowTest, TheQuestionsFollowTheKindOfDevice)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    // 99 and 100 lie on either side of the boundary: the first gets no question at all, the second
    // is asked like any other Brevant processor.
    EXPECT_EQ(Start(Device(99), {}), nullptr);
    EXPECT_EQ(ui.CountOf("message"), 0) << "a first-generation device is never asked about";

    EXPECT_EQ(Start(Device(100), {MessageAnswer::Cancel}), nullptr);
    // Fatal, because the lines below index the list and would read past its end if no question had
    // come.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, "Confirm Firmware Update");
    EXPECT_EQ(ui.messages[0].actionText, "Update to 1.5.0");
    EXPECT_EQ(ui.messages[0].alternateText, "Choose Other…");
    EXPECT_EQ(ui.messages[0].message,
              "Are you sure you want to update this Brevant processor's firmware to version 1.5.0?");
    EXPECT_EQ(ui.messages[0].explanation, "This operation will interrupt any currently running show.");

    // Without the reset messages[0] would still be the question about the Brevant processor.
    ui.Reset();
    // No file is queued for the chooser, which therefore ends as if the user had cancelled it, and
    // the start ends with it.
    EXPECT_EQ(Start(Device(4096), {MessageAnswer::Alternate}), nullptr) << "the chooser was cancelled";
    EXPECT_EQ(ui.messages[0].message,
              "Are you sure you want to update this Tessel touchscreen's firmware to version 2.0.1?");
    EXPECT_EQ(ui.messages[0].explanation, "This operation will reboot the touchscreen.");
    ASSERT_EQ(ui.CountOf("open"), 1);
    // The chooser is the last thing shown, as cancelling it brings up no further message.
    EXPECT_EQ(ui.calls.last().text, "Choose a Tessel Firmware File (.t7f)");
    EXPECT_EQ(ui.calls.last().action, "Update");
    EXPECT_EQ(ui.messages[0].title, "Confirm Firmware Update");
    EXPECT_TRUE(ui.calls.last().detail.contains("*.t7f"));
    EXPECT_EQ(Uploads(), 0);
}

// The firmware file chooser starts where the choosers of a show's folder start: in the folder the
// "DesktopFolder" setting names, else on the Desktop; never in the folder the program was started from.
TEST_F(FirmwareWindowTest, TheFirmwareChooserStartsWhereTheShowFolderChoosersStart)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QTemporaryDir desktop;
    const QString systemDesktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // With an empty path the comparison below could pass without the chooser having been given a
    // folder.
    ASSERT_FALSE(systemDesktop.isEmpty());
    // The unset case has to come first: once the preference is stored, the passes that follow see
    // it. Two settings, two models and two states of the images make eight starts.
    for (const QString &setting : {QString(), desktop.path()}) {
        if (!setting.isEmpty())
            PreferencesModule::Preferences->SetStringValue("DesktopFolder", setting);
        for (const qint64 model : {160, 4096}) {
            SCOPED_TRACE(model);
            for (const bool offered : {true, false}) {
                SCOPED_TRACE(offered ? "an image offered" : "none offered");
                // Start reads the member, so it is emptied for one pass and put back afterwards;
                // otherwise the next device would have no image to offer either.
                FirmwareImages saved = images;
                if (!offered)
                    images = {};
                ui.Reset();
                // "Choose Other…" beside an offered image, "Choose File…" without one.
                EXPECT_EQ(Start(Device(model), {offered ? MessageAnswer::Alternate : MessageAnswer::Action}), nullptr);
                images = saved;
                ASSERT_EQ(ui.CountOf("open"), 1);
                EXPECT_EQ(ui.calls.last().start, setting.isEmpty() ? systemDesktop : setting);
            }
        }
    }
}

// Without an image of the device's kind there is no version to offer: the question says so and its
// one way on is a file of the user's choice.
TEST_F(FirmwareWindowTest, WithNoImageToOfferTheUserIsToldAndChoosesAFile)
{
    const struct {
        qint64 model;
        const char *message;
        const char *chooser;
    } cases[] = {
        {100, "No firmware image for Brevant processors comes with this program.",
         "Choose a Brevant 2 Firmware File (.b2f)"},
        {4096, "No firmware image for Tessel touchscreens comes with this program.",
         "Choose a Tessel Firmware File (.t7f)"},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        // Emptied in each pass, because the second half of the pass before has put file names into
        // it.
        images = {};
        ui.Reset();
        // Action is the main button. Here it opens the chooser, whereas with an image on offer the
        // same answer starts the upload at once.
        EXPECT_EQ(Start(Device(c.model), {MessageAnswer::Action}), nullptr) << "the chooser was cancelled";
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].title, "Confirm Firmware Update");
        EXPECT_EQ(ui.messages[0].message, c.message);
        EXPECT_EQ(ui.messages[0].actionText, "Choose File…");
        EXPECT_EQ(ui.messages[0].alternateText, "");
        EXPECT_EQ(ui.messages[0].cancelText, "Cancel");
        ASSERT_EQ(ui.CountOf("open"), 1) << "the action chooses a file";
        EXPECT_EQ(ui.calls.last().text, c.chooser);

        // An image without a version is no offer either.
        images.brevantFile = Image("brevant.b2f", "x");
        // Both kinds now have a file, but the version fields are still empty from the reset of
        // images above.
        images.tesselFile = Image("tessel.t7f", "x");
        ui.Reset();
        EXPECT_EQ(Start(Device(c.model), {MessageAnswer::Cancel}), nullptr);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].message, c.message);
        EXPECT_EQ(ui.CountOf("open"), 0);
    }

    // A chosen file goes to the device as an offered one would.
    images = {};
    ui.Reset();
    const QString chosen = Image("brevant1.6.0.b2f", "chosen image");
    // The fake device compares the upload with this name and content and keeps any difference in
    // uploadMismatch, which is read once the upload is over.
    fake.expectedUpload = FakeDevice::ExpectedUpload{"brevant1.6.0.b2f", "chosen image"};
    fake.Script("/cgi-bin/qvupload.cgi", QByteArray("Done"));
    FirmwareUpdateWindow *w = Start(Device(160), {MessageAnswer::Action}, {chosen});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitUntil([&] { return w->DoneButton()->isEnabled(); }, 10000));
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(fake.uploadMismatch, "");
}

TEST_F(FirmwareWindowTest, TheDowngradeQuestionComesOnlyWhereTheLogCacheIs)
{
    // The question needs a running version that counts as 1.4.1 or later and an image below that.
    // 1.4.2 to 1.4.0 crosses the line; 1.4.0 to 1.3.9 starts below it already. Prereleases such as
    // 1.4.1d1 and 1.4.1a1 count as 1.4.1 on either side, and a touchscreen is not asked even from
    // 9.9.9 to 1.0.0.
    const struct {
        qint64 model;
        const char *running;
        const char *image;
        bool asked;
    } cases[] = {
        {160, "1.4.2", "brevant1.4.0.b2f", true},   {160, "1.4.1d1", "brevant1.4.0.b2f", true},
        {160, "1.4.0", "brevant1.3.9.b2f", false},  {160, "1.5", "brevant1.4.1d1.b2f", false},
        {160, "1.5", "brevant1.4.1a1.b2f", false},
        {4096, "9.9.9", "tessel1.0.0.t7f", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.running) + " " + c.image);
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.Reset();
        const QString image = Image(c.image, "x");
        // The chosen image; Return in the downgrade question cancels.
        FirmwareUpdateWindow *w = Start(Device(c.model, c.running), {MessageAnswer::Alternate}, {image});
        // The first message is the ordinary confirmation, so a second one can be told from the
        // count. It has no queued answer and falls to its default button.
        const bool asked = ui.messages.size() == 2;
        EXPECT_EQ(asked, c.asked);
        if (asked) {
            EXPECT_TRUE(ui.messages[1].message.startsWith("Downgrading below version 1.4.1"));
            EXPECT_TRUE(ui.messages[1].cancelIsDefault);
            EXPECT_EQ(ui.messages[1].actionText, "I Understand The Risk");
            EXPECT_EQ(ui.messages[1].title, "Confirm Firmware Downgrade");
            // The calls come in the order confirmation, chooser, downgrade question, which puts
            // the chooser at index 1.
            EXPECT_EQ(ui.calls[1].action, "Update") << "the chooser's own caption";
            EXPECT_EQ(w, nullptr);
        } else {
            ASSERT_NE(w, nullptr);
            // The upload has to end first, since reject() would not close the window before that.
            ASSERT_TRUE(waitUntil([&] { return w->DoneButton()->isEnabled(); }));
            w->reject();
        }
    }
}

// A chosen file that is no image of the device's kind is refused in words; it is never offered as a
// downgrade and nothing reaches the device.
TEST_F(FirmwareWindowTest, AFileThatIsNoImageOfTheDevicesKindIsRefusedAndNothingIsSent)
{
    // A name must begin with the product's word and carry a version: "fake-9.9.10.b2f" has the
    // right ending and a number and is refused all the same. A proper name of the other kind gets
    // a different message, which names the device. The last row has a good name, so that its empty
    // content is what gets it refused.
    const struct {
        qint64 model;
        const char *name;
        QByteArray content;
        const char *message;
        const char *because; // a part of the explanation
    } cases[] = {
        {160, "fake-9.9.10.b2f", "this is only a text file.\nok\n", "\"fake-9.9.10.b2f\" is not a firmware image.",
         "cannot be read from its name"},
        {160, "firmware.b2f", "x", "\"firmware.b2f\" is not a firmware image.", "such as \"brevant3.1.5.b2f\""},
        {160, "brevantd.b2f", "x", "\"brevantd.b2f\" is not a firmware image.", "cannot be read"},
        {4096, "notes.txt", "x", "\"notes.txt\" is not a firmware image.", "such as \"tessel2.0.1.t7f\""},
        {160, "tessel2.0.1.t7f", "x", "\"tessel2.0.1.t7f\" is not a firmware image for a Brevant processor.",
         "\".b2f\""},
        {4096, "brevant1.6.0.b2f", "x", "\"brevant1.6.0.b2f\" is not a firmware image for a Tessel touchscreen.",
         "\".t7f\""},
        {160, "brevant1.6.0.b2f", "", "\"brevant1.6.0.b2f\" is not a firmware image.", "The file is empty."},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.Reset();
        // A folder of its own for each row keeps files such as "tessel2.0.1.t7f" from overwriting
        // the images SetUp made.
        QTemporaryDir folder;
        QFile file(folder.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // The QFile lives until the end of the pass, so it is closed by hand; otherwise its bytes
        // might still be in the buffer when the window looks at the file.
        file.close();
        // "Choose Other…", then the file; a device whose firmware keeps the log cache.
        EXPECT_EQ(Start(Device(c.model, "1.5.0"), {MessageAnswer::Alternate}, {file.fileName()}), nullptr);
        ASSERT_EQ(ui.messages.size(), 2) << "no downgrade question, nothing more";
        EXPECT_EQ(ui.messages[1].message, c.message);
        EXPECT_TRUE(ui.messages[1].explanation.contains(QString::fromUtf8(c.because)))
            << ui.messages[1].explanation.toStdString();
        EXPECT_TRUE(ui.messages[1].explanation.endsWith("Nothing was sent."));
        EXPECT_EQ(ui.messages[1].icon, platform::MessageDialog::Icon::Stop);
        // An answer left over would mean that the chooser was not reached and the refusal came
        // from somewhere else.
        EXPECT_TRUE(ui.UnusedAnswers().isEmpty());
    }
    EXPECT_EQ(Uploads(), 0);
    // Stricter than the count of uploads: no request of any kind reached the device.
    EXPECT_TRUE(fake.requests.isEmpty());
}

TEST_F(FirmwareWindowTest, TheImageGoesByteForByteAndTheDevicesLinesFillTheLog)
{
    QByteArray content;
    // All 256 byte values, zero and both line-break characters among them, so a text conversion
    // anywhere on the way would show.
    for (int i = 0; i < 256; ++i)
        content.append(char(i));
    images.brevantFile = Image("brevant1.5.0.b2f", content);
    fake.expectedUpload = FakeDevice::ExpectedUpload{"brevant1.5.0.b2f", content};
    // The number in brackets moves the bar and is cut from the logged line. The pieces cover a
    // valid percentage, one out of range, empty brackets, no brackets and a blank line.
    fake.Script("/cgi-bin/qvupload.cgi",
                FakeDevice::Reply::InPieces({"[45]Erasing\n", "[150]Writing\n", "[]Odd\n", "No flash\n", "\n", "Done"}));
    FirmwareUpdateWindow *w = Start(Device(160), {MessageAnswer::Action});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->MainLabel()->text(), "Firmware upload in progress.  Please wait.");
    EXPECT_FALSE(w->DoneButton()->isEnabled()) << "no way out while the device takes the image";
    // Escape in a QDialog ends in reject(), so the call stands for the key.
    w->reject();
    EXPECT_TRUE(w->isVisible()) << "Escape does not close it";
    ASSERT_TRUE(waitUntil([&] { return w->DoneButton()->isEnabled(); }, 10000));
    EXPECT_EQ(fake.uploadMismatch, "");
    EXPECT_EQ(w->MainLabel()->text(), "Firmware Update finished. The Brevant processor will reboot.");
    EXPECT_EQ(w->ProgressIndicator()->value(), 45) << "150 is no percentage";
    // "[]" holds no number: its line counts as a complaint.
    ASSERT_GE(LogLines().size(), 4);
    // Only the first four lines are compared; what the blank line and "Done" leave in the log is
    // left open.
    EXPECT_EQ(LogLines().mid(0, 4), QStringList({"Erasing", "Writing", "Odd", "No flash"}));
    const QColor red(0xAA, 0x00, 0x00);
    EXPECT_NE(platform::TextAreaLines::LineColor(*w->ProgressField(), 0), red);
    // 150 is too high for the bar but still a number, so its line is not taken for a complaint.
    EXPECT_NE(platform::TextAreaLines::LineColor(*w->ProgressField(), 1), red);
    EXPECT_EQ(platform::TextAreaLines::LineColor(*w->ProgressField(), 2), red);
    EXPECT_EQ(platform::TextAreaLines::LineColor(*w->ProgressField(), 3), red);
    w->DoneButton()->click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(FirmwareWindowTest, RefusedUnstartableAndStalledUploadsFailAndLetTheUserOut)
{
    const QColor red(0xAA, 0x00, 0x00);
    // Refused: the device's error status.
    fake.Script("/cgi-bin/qvupload.cgi", FakeDevice::Reply("Bad image", 400));
    FirmwareUpdateWindow *w = Start(Device(160), {MessageAnswer::Action});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitUntil([&] { return w->DoneButton()->isEnabled(); }, 10000));
    EXPECT_EQ(w->MainLabel()->text(), "Firmware Update encountered an error.");
    EXPECT_EQ(LogLines().last(), "Error 400 occurred while trying to update firmware.");
    // The failure is the last line of the log, hence the index one below the count.
    EXPECT_EQ(platform::TextAreaLines::LineColor(*w->ProgressField(), int(LogLines().size()) - 1), red);
    w->DoneButton()->click();

    // Unstartable: the image has gone since start-up; no answer would ever come.
    images.brevantFile = dir.filePath("gone/brevant1.5.0.b2f");
    w = Start(Device(160), {MessageAnswer::Action});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitUntil([&] { return w->DoneButton()->isEnabled(); }));
    EXPECT_EQ(w->MainLabel()->text(), "Firmware Update encountered an error.");
    EXPECT_EQ(LogLines().last(), "The firmware upload could not be started: " +
                                     DeviceErrorText(TransportCodes::LocalFileUnreadable));
    w->DoneButton()->click();

    // Stalled: the device takes the image, says a line and falls silent.
    images.brevantFile = Image("brevant1.5.0.b2f", "x");
    fake.Script("/cgi-bin/qvupload.cgi", FakeDevice::Reply::Stalls({"[20]Erasing\n"}));
    // Kept in a variable, unlike the devices above, because its time limit is changed while the
    // upload runs.
    auto device = Device(160);
    w = Start(device, {MessageAnswer::Action});
    ASSERT_NE(w, nullptr);
    // The limit may be shortened only once this line has arrived. Before that, a slow start could
    // run into it and the bar would not stand at 20.
    ASSERT_TRUE(waitUntil([&] { return w->ProgressIndicator()->value() == 20; }));
    EXPECT_FALSE(w->DoneButton()->isEnabled());
    // Silent from here on.
    device->SetUploadInactivity(1);
    ASSERT_TRUE(waitUntil([&] { return w->DoneButton()->isEnabled(); }, 10000));
    EXPECT_EQ(LogLines().last(), "Error 110 occurred while trying to update firmware.");
    EXPECT_EQ(w->ProgressIndicator()->value(), 20) << "the bar keeps its value";
}

} // namespace
