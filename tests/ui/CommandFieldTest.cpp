#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/QVCommandField.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"

namespace {

// A device whose regular polls, once its status is answered, come an hour apart: any poll after the
// first is one that something brought forward.
class HourlyPolledDevice : public Brevant {
public:
    static constexpr int kHour = 3600 * 1000;
    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override
    {
        // The base class handles the reply first, so the hour requested below comes after any pace
        // it sets itself.
        Brevant::HTTP_Complete(outcome, requestType, userData);
        // A failed status reply leaves the pace alone. RefreshPeriod() == kHour can therefore be
        // read as the sign that a good status reply has been handled.
        if (outcome.ok() && requestType == DeviceCodes::Request::SystemStatus)
            RefreshContextAfterDelay(kHour);
    }
};

// A field at the bottom of a window of its own, as the editor window holds it.
class CommandFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        window.resize(900, 320);
        field = new QVCommandField(&window);
        field->setObjectName("CommandField");
        // The field takes the lower 200 of the window's 320 pixels. The strip above stays free for
        // other widgets, such as the one in the focus test.
        field->setGeometry(0, 120, 900, 200);
        window.show();
        field->setFocus();
    }
    void TearDown() override
    {
        // The field goes before the device, because it was handed the device as a bare pointer. It
        // is also a child of the window; deleting it here takes it out of the window's children,
        // so it is not deleted twice.
        delete field;
        device.reset();
        // A device released through deleteLater is destroyed only when this event is delivered.
        // Sending it now ends such a device while the fake it talks to still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A device reached on the fake; model 100 and above is polled for its context.
    void Connect(qint64 model = -1, std::shared_ptr<Brevant> made = Brevant::MakeShared())
    {
        ASSERT_TRUE(fake.Start());
        device = std::move(made);
        DeviceIdentity &identity = SetUpIdentity(device);
        identity.ipAddress = fake.Address();
        // Counts as added by address, so commands go out without the address having to lie on one
        // of this computer's networks. The failure test clears this to have a command refused.
        identity.isRemote = true;
        // The default of -1 is below 100, so no context polls mix with the requests that most
        // tests count.
        identity.model = model;
        field->device = device.get();
    }
    // QTest hands the keys to the given widget itself, so typing does not depend on which window
    // is active.
    void Type(const QString &text) { QTest::keyClicks(field, text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(field, key, modifiers); }
    // Returns once Return has been handled. The reply is still to come at that point, so a check
    // made directly afterwards sees an empty response.
    void Submit(const QString &text)
    {
        Type(text);
        Key(Qt::Key_Return);
    }
    // Leaves out the polls and keeps the order of arrival: from "/get.cgi?req=ecc" and
    // "/exe.cgi?usr=0&cmd=GO+1" it returns just the second.
    QList<QByteArray> Commands() const
    {
        QList<QByteArray> found;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi"))
                found.append(target);
        return found;
    }
    int Beeps() const { return ScriptedUi::Instance().beeps; }

    QWidget window;
    QVCommandField *field = nullptr;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
};

TEST_F(CommandFieldTest, ALineGoesOutAsTypedAndItsReplyShowsUnderIt)
{
    Connect();
    fake.Script("/exe.cgi", QByteArray("OK 1"));
    QStringList submitted;
    QObject::connect(field, &QVCommandField::CommandSubmitted, [&](const QString &text) { submitted.append(text); });

    Submit("GO 1");
    EXPECT_EQ(submitted, QStringList{"GO 1"});
    // The line has already scrolled up when Return is done, without waiting for the device.
    EXPECT_EQ(field->Line(0).command, "");
    EXPECT_EQ(field->Line(1).command, "GO 1");
    // With a device attached the tags count from 1. The test without a device expects 0 instead.
    EXPECT_EQ(field->Line(1).sequence, 1);
    ASSERT_TRUE(waitUntil([&] { return !field->Line(1).response.isEmpty(); }));
    // The space travels as "+" in the query string.
    EXPECT_EQ(Commands(), QList<QByteArray>{"/exe.cgi?usr=0&cmd=GO+1"});
    EXPECT_EQ(field->Line(1).response, "OK 1");
    EXPECT_EQ(field->HistoryText(1), "GO 1");
}

TEST_F(CommandFieldTest, AfterACommandTheContextIsPolledAgainAndFillsTheHeader)
{
    // The deleter defers destruction, so the device is not torn down in the middle of a call that
    // drops the last reference to it. Model 100 is the lowest that is polled.
    Connect(100, std::shared_ptr<Brevant>(new HourlyPolledDevice, [](Brevant *made) { made->deleteLater(); }));
    constexpr int kHour = HourlyPolledDevice::kHour;
    QByteArray idle(2, '\0');
    idle[0] = 2; // a version-2 record, playback 0
    fake.Script("/get.cgi?req=ecc", idle);
    fake.Script("/get.cgi?req=ss", QByteArray("x"));
    fake.Script("/exe.cgi", QByteArray("OK"));
    // The first round must be over entirely: status handled, one context poll made, and none still
    // open. Otherwise a request of that round could be taken for the follow-up poll.
    ASSERT_TRUE(waitUntil([&] {
        return device->RefreshPeriod() == kHour && fake.Targets().count("/get.cgi?req=ecc") == 1 &&
               fake.inFlight.value("/get.cgi?req=ecc") == 0;
    })) << "the first regular poll answered";
    QByteArray playing = idle;
    playing[1] = 2; // playback byte 2: shown as 3
    fake.Script("/get.cgi?req=ecc", playing);
    // What the editor window does when a line goes out.
    QObject::connect(field, &QVCommandField::CommandSubmitted, [&](const QString &) { device->RefreshContextAfterDelay(100); });

    const qsizetype before = fake.requests.size();
    Submit("GO 1");
    // The lambda is connected directly and runs inside Submit, so the new period can be read
    // without waiting.
    EXPECT_EQ(device->RefreshPeriod(), 100) << "the follow-up poll is due 100 ms after the line";
    ASSERT_TRUE(waitUntil([&] { return device->CommandContext().playback == 2 && device->RefreshPeriod() == kHour; }))
        << "the follow-up poll came, and the regular pace took over after its status reply";
    // The line, then a poll of context and status; the quick pace lasts until the status is answered.
    const QList<QByteArray> after = fake.Targets().mid(before);
    EXPECT_EQ(after.count("/exe.cgi?usr=0&cmd=GO+1"), 1);
    // The quick pace may ask for the context more than once before the status is answered, so the
    // exact number is left open.
    EXPECT_GE(after.count("/get.cgi?req=ecc"), 1);
    EXPECT_EQ(after.count("/get.cgi?req=ss"), 1);
    // One command and one status request make 2; with three context polls, for example, the total
    // must be 5.
    EXPECT_EQ(after.size(), 2 + after.count("/get.cgi?req=ecc")) << "nothing else";

    const QImage image = field->Render();
    int magenta = 0;
    // Searches 20 rows of 200 pixels in the header. The mask drops the alpha byte, so just the
    // colour itself is compared.
    for (int y = 3; y < 23; ++y)
        for (int x = 0; x < 200; ++x)
            magenta += (image.pixel(x, y) & 0xFFFFFF) == 0xFF40F2;
    EXPECT_GT(magenta, 5) << "the playback value takes playback 3's colour";
}

TEST_F(CommandFieldTest, RepliesFindTheirOwnLinesWhateverTheirOrder)
{
    Connect();
    fake.Script("/exe.cgi?usr=0&cmd=SLOW", QByteArray("first"));
    fake.Script("/exe.cgi?usr=0&cmd=FAST", QByteArray("second"));
    // The hold is in place before the line is submitted, so the first reply cannot slip out early.
    FakeDevice::Held slow = fake.Hold("/exe.cgi?usr=0&cmd=SLOW");
    Submit("SLOW");
    Submit("FAST");
    ASSERT_TRUE(waitUntil([&] { return !field->Line(1).response.isEmpty(); })) << "the second answered first";
    EXPECT_EQ(slow.Waiting(), 1);
    EXPECT_TRUE(field->Line(2).response.isEmpty());
    slow.Release();
    ASSERT_TRUE(waitUntil([&] { return !field->Line(2).response.isEmpty(); }));
    EXPECT_EQ(field->Line(2).command, "SLOW");
    EXPECT_EQ(field->Line(2).response, "first");
    EXPECT_EQ(field->Line(1).command, "FAST");
    EXPECT_EQ(field->Line(1).response, "second");
}

TEST_F(CommandFieldTest, AReplyAfterFifteenMoreLinesIsDropped)
{
    Connect();
    fake.Script("/exe.cgi?usr=0&cmd=LATE", QByteArray("late"));
    FakeDevice::Held late = fake.Hold("/exe.cgi?usr=0&cmd=LATE");
    Submit("LATE");
    // Empty lines send nothing but take a tag and scroll.
    for (int i = 0; i < 15; ++i)
        Key(Qt::Key_Return);
    // The request has to be waiting at the device before the release, so that the reply is really
    // given after the scrolling.
    ASSERT_TRUE(waitUntil([&] { return late.Waiting() == 1; }));
    late.Release();
    // The connection is free once the field has had the reply.
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    // Sixteen Returns gave one request: the fifteen empty lines were not sent.
    EXPECT_EQ(fake.Targets().size(), 1);
    for (int i = 0; i < QVCommandField::kLineCount; ++i) {
        EXPECT_NE(field->Line(i).command, "LATE");
        EXPECT_EQ(field->Line(i).response, "") << i;
    }
    EXPECT_EQ(field->Line(15).sequence, 2);
}

// The device's own error page keeps the line's "Error: " and its status; a command that never went,
// or whose answer was lost, reads in words. Each in red.
TEST_F(CommandFieldTest, AFailedCommandReadsInRedAndInWordsUnlessTheDeviceAnsweredAnError)
{
    // Each arrange runs after the new field is made and before the line is typed. The cases share
    // one device, and the last changes its identity for good, so it has to stay last.
    const struct {
        const char *what;
        std::function<void()> arrange;
        QString response;
    } cases[] = {
        {"an error page", [this] { fake.Script("/exe.cgi", FakeDevice::Reply("busy", 503)); }, "Error: 503"},
        {"the connection closed before the answer was whole",
         [this] { fake.Script("/exe.cgi", FakeDevice::Reply::HalfBody("OK, done")); },
         "The command may or may not have been carried out: no answer came from the device."},
        // Found by discovery (not added by address) and on no subnet here: never sent, and answered
        // after the call.
        {"a device on no network of this computer",
         [this] {
             DeviceIdentity &identity = SetUpIdentity(device);
             // An address from a block reserved for documentation, which no real network should be
             // using.
             identity.ipAddress = QStringLiteral("192.0.2.77");
             identity.isRemote = false;
         },
         "Not sent: the device is on no network of this computer."},
    };
    Connect();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A field of its own: no red of the line before.
        delete field;
        field = new QVCommandField(&window);
        field->setGeometry(0, 120, 900, 200);
        // The window is already on screen, and a child added to it then stays hidden until it is
        // shown itself.
        field->show();
        field->device = device.get();
        c.arrange();
        Submit("GO 1");
        // A refusal is also reported later and not from within the submitting call, so this holds
        // for the unsent command too.
        EXPECT_EQ(field->Line(1).response, "");
        ASSERT_TRUE(waitUntil([&] { return !field->Line(1).response.isEmpty(); }));
        EXPECT_EQ(field->Line(1).response, c.response);

        const QImage image = field->Render();
        int red = 0;
        // Starts below the header rows, so that header colours are not counted.
        for (int y = 25; y < image.height() - 3; ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // A range instead of one exact colour, so softened edges of the letters can count:
                // (200, 40, 40) does, (200, 120, 120) does not.
                red += qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80;
            }
        EXPECT_GT(red, 20);
    }
}

TEST_F(CommandFieldTest, WithoutADeviceALineScrollsUpUnsentAndEntersTheHistory)
{
    int submitted = 0;
    QObject::connect(field, &QVCommandField::CommandSubmitted, [&](const QString &) { ++submitted; });
    Submit("GO 1");
    EXPECT_EQ(submitted, 0);
    EXPECT_EQ(field->Line(1).command, "GO 1");
    // No reply can come for this line, and it keeps tag 0.
    EXPECT_EQ(field->Line(1).sequence, 0);
    EXPECT_EQ(field->HistoryCount(), 1);
}

TEST_F(CommandFieldTest, AnEmptyLineTakesATagButSendsNothingAndLeavesTheHistory)
{
    Connect();
    int submitted = 0;
    QObject::connect(field, &QVCommandField::CommandSubmitted, [&](const QString &) { ++submitted; });
    Key(Qt::Key_Return);
    Submit("A");
    // The signal came for "A" alone; an empty line is not announced.
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(field->Line(1).sequence, 2) << "the empty line took tag 1";
    EXPECT_EQ(field->HistoryCount(), 1);
}

TEST_F(CommandFieldTest, TheHistoryKeepsTheNewestHundredTexts)
{
    for (int i = 1; i <= 101; ++i)
        Submit(QString("c%1").arg(i));
    // The 101st text pushed out the oldest, "c1". No device is needed to fill the history.
    EXPECT_EQ(field->HistoryCount(), 100);
    Type("live");
    // The first Up recalls "c101", and the hundredth reaches "c2".
    for (int i = 0; i < 100; ++i)
        Key(Qt::Key_Up);
    EXPECT_EQ(field->Line(0).command, "c2");
    // Recalling a text puts the caret at its end.
    EXPECT_EQ(field->CaratPosition(), 2);
    EXPECT_EQ(Beeps(), 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(Beeps(), 1) << "the oldest text";
    EXPECT_EQ(field->Line(0).command, "c2");
    // From "c2", 99 steps down lead to "c101", still one step short of the live line.
    for (int i = 0; i < 99; ++i)
        Key(Qt::Key_Down);
    EXPECT_EQ(field->Line(0).command, "c101");
    Key(Qt::Key_Down);
    EXPECT_EQ(field->Line(0).command, "live") << "the live line comes back";
    Key(Qt::Key_Down);
    EXPECT_EQ(Beeps(), 2);
}

TEST_F(CommandFieldTest, HistoryEditsEscapeAndTheSavedLine)
{
    Submit("one");
    Submit("two");
    Type("draft");
    Key(Qt::Key_Up);
    EXPECT_EQ(field->Line(0).command, "two");
    Type("X");
    Key(Qt::Key_Up);
    EXPECT_EQ(field->Line(0).command, "one");
    Key(Qt::Key_Down);
    EXPECT_EQ(field->Line(0).command, "two") << "the edit of a recalled text is lost";
    Key(Qt::Key_Escape);
    EXPECT_EQ(field->Line(0).command, "");
    // Position 1 is the newest text, so the next Down leaves the history and brings back the saved
    // draft.
    EXPECT_EQ(field->HistoryLine(), 1) << "Escape keeps the position";
    Key(Qt::Key_Down);
    EXPECT_EQ(field->Line(0).command, "draft");

    // Up with an empty history saves the line and beeps; so does Down after it.
    QVCommandField fresh;
    // The history belongs to the field: this one starts empty although the fixture's field holds
    // two texts. Its beeps still go to the shared counter.
    QTest::keyClicks(&fresh, "abc");
    QTest::keyClick(&fresh, Qt::Key_Up);
    QTest::keyClick(&fresh, Qt::Key_Down);
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(fresh.Line(0).command, "abc");
}

TEST_F(CommandFieldTest, CaretMovesAndDeletions)
{
    struct Case {
        const char *keys; // L left, R right, B backspace, D delete, lower-case letters typed
        const char *text;
        int caret;
        int beeps;
    };
    // In "abcLLD" the caret goes from 3 to 1 and Delete takes the "b" after it, leaving "ac" with
    // the caret still at 1. In "abLLx" the letter goes in at 0, giving "xab" and caret 1.
    const Case cases[] = {
        {"abc", "abc", 3, 0},     {"abcLL", "abc", 1, 0},  {"abcLLB", "bc", 0, 0}, {"abcLLD", "ac", 1, 0},
        {"abcD", "abc", 3, 1},    {"abcR", "abc", 3, 1},   {"B", "", 0, 1},        {"aL", "a", 0, 0},
        {"aLL", "a", 0, 1},       {"abLLx", "xab", 1, 0},  {"aLR", "a", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        // The expected beeps are counted per case, so the counter starts again from zero.
        ScriptedUi::Instance().Reset();
        QVCommandField f;
        for (const char *k = c.keys; *k; ++k) {
            switch (*k) {
            case 'L': QTest::keyClick(&f, Qt::Key_Left); break;
            case 'R': QTest::keyClick(&f, Qt::Key_Right); break;
            case 'B': QTest::keyClick(&f, Qt::Key_Backspace); break;
            case 'D': QTest::keyClick(&f, Qt::Key_Delete); break;
            default: QTest::keyClicks(&f, QString(QChar(*k))); break;
            }
        }
        EXPECT_EQ(f.Line(0).command, c.text);
        EXPECT_EQ(f.CaratPosition(), c.caret);
        EXPECT_EQ(Beeps(), c.beeps);
    }
}

TEST_F(CommandFieldTest, EditItemsActOnTheWholeLine)
{
    using platform::MenuDispatcher::Choose;
    using platform::MenuDispatcher::EnableMenuItems;
    platform::MenuModel &menus = platform::MenuModel::Shared();
    QGuiApplication::clipboard()->clear();
    // The item states are worked out by this call and then read from the shared model, so it is
    // repeated after each change of text or clipboard.
    EnableMenuItems(&window);
    EXPECT_FALSE(menus.IsEnabled("EditCut"));
    EXPECT_FALSE(menus.IsEnabled("EditCopy"));
    EXPECT_FALSE(menus.IsEnabled("EditClear"));
    EXPECT_FALSE(menus.IsEnabled("EditPaste"));

    Type("GO 1");
    EnableMenuItems(&window);
    EXPECT_TRUE(menus.IsEnabled("EditCut"));
    EXPECT_TRUE(menus.IsEnabled("EditCopy"));
    EXPECT_TRUE(Choose("EditCopy", &window));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "GO 1");
    EnableMenuItems(&window);
    EXPECT_TRUE(menus.IsEnabled("EditPaste"));

    // Nothing is selected; Cut takes the whole line and the caret returns to 0.
    EXPECT_TRUE(Choose("EditCut", &window));
    EXPECT_EQ(field->Line(0).command, "");
    EXPECT_EQ(field->CaratPosition(), 0);

    Type("XY");
    Key(Qt::Key_Left);
    EXPECT_TRUE(Choose("EditPaste", &window));
    EXPECT_EQ(field->Line(0).command, "XGO 1Y");
    // The paste went in at caret 1, and its four characters move the caret to 5.
    EXPECT_EQ(field->CaratPosition(), 5);

    EXPECT_TRUE(Choose("EditClear", &window));
    EXPECT_EQ(field->Line(0).command, "");
}

TEST_F(CommandFieldTest, APastedBlockOfLinesGoesOutAsOneCommand)
{
    Connect();
    fake.Script("/exe.cgi", QByteArray("OK"));
    QGuiApplication::clipboard()->setText("GO 1\nGO 2");
    ASSERT_TRUE(platform::MenuDispatcher::Choose("EditPaste", &window));
    Key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !Commands().isEmpty(); }));
    // The line break is sent as %0A within a single request, so the device gets both lines as one
    // command.
    EXPECT_EQ(Commands()[0], "/exe.cgi?usr=0&cmd=GO+1%0AGO+2");
}

// Texts are cut to the line's 1024 bytes and the reply's 256 between characters, and the caret
// never stands beyond what is left.
TEST_F(CommandFieldTest, LongTextsAreCutBetweenCharactersWithTheCaretInside)
{
    // 1023 bytes plus the two of "é" would make 1025, one too many. The text ends before that
    // character, and the "tail" behind it is dropped as well.
    QGuiApplication::clipboard()->setText(QString(1023, 'a') + QString::fromUtf8("é") + "tail");
    ASSERT_TRUE(platform::MenuDispatcher::Choose("EditPaste", &window));
    EXPECT_EQ(field->Line(0).command, QString(1023, 'a')) << "the two-byte character does not fit whole";
    EXPECT_EQ(field->CaratPosition(), 1023);
    Key(Qt::Key_Right);
    EXPECT_EQ(Beeps(), 1);
    Key(Qt::Key_Backspace);
    // A caret left beyond the end of the text would make the first Backspace miss the last letter.
    EXPECT_EQ(field->Line(0).command.size(), 1022) << "Backspace removes at once";
    // The event is made by hand so that its text is exactly this character; 1022 + 3 bytes would
    // again be 1025.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_currency, Qt::NoModifier, QString::fromUtf8("€"));
    QApplication::sendEvent(field, &euro);
    EXPECT_EQ(field->Line(0).command.size(), 1022) << "three more bytes do not fit";
    EXPECT_EQ(field->CaratPosition(), 1022);

    QVCommandField::CommandLine line;
    line.setResponse(QString::fromUtf8("é").repeated(200));
    // 200 characters of two bytes are 400 bytes, of which 256 / 2 = 128 characters fit.
    EXPECT_EQ(line.response.size(), 128);
    EXPECT_EQ(line.response.toUtf8().size(), 256);
    line.setCommand(QString::fromUtf8("😀").repeated(300)); // four bytes each
    // 1024 / 4 = 256 characters. Each takes two UTF-16 units, so a cut between the two would leave
    // invalid text.
    EXPECT_EQ(line.command.toUcs4().size(), 256);
    EXPECT_TRUE(line.command.isValidUtf16());
}

TEST_F(CommandFieldTest, FocusFollowsTheMouseAndLosingItIsReported)
{
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    other.setGeometry(0, 0, 50, 50);
    other.show();
    // The focus is moved off the field, so that the click below has to bring it back.
    other.setFocus();
    // Qt gives keyboard focus to a widget only in the active window, hence the wait for activation
    // before the click.
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    int lost = 0;
    QObject::connect(field, &QVCommandField::FocusLeft, [&] { ++lost; });
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(300, 100));
    ASSERT_TRUE(waitUntil([&] { return field->HasFocus(); }));
    EXPECT_EQ(field->CaratPosition(), 0);
    other.setFocus();
    ASSERT_TRUE(waitUntil([&] { return !field->HasFocus(); }));
    EXPECT_EQ(lost, 1);
}

TEST_F(CommandFieldTest, AFieldClosedWithARequestOutIsNotCalledBack)
{
    Connect();
    fake.Script("/exe.cgi", QByteArray("late"));
    FakeDevice::Held late = fake.Hold("/exe.cgi");
    Submit("GO 1");
    ASSERT_TRUE(waitUntil([&] { return late.Waiting() == 1; }));
    window.close();
    delete field;
    // TearDown deletes the field again, which does nothing on a null pointer.
    field = nullptr;
    late.Release();
    // The late reply has met no field: under the sanitizers a call into the deleted one fails here.
    ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(Commands()[0]) == 0 && device->BusyHTTPSockets() == 0; }));
    EXPECT_EQ(device->CommandContext().playback, 0);
}

} // namespace
