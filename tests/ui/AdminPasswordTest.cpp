// The password window: what it lets through, the device's verdicts and the credential that follows.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "AdminTesting.h"
#include "DevicePassword.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "admin/ChangePasswordWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "device/Brevant.h"

namespace {

using Mark = ChangePasswordWindow::Mark;

// A real ChangePasswordWindow runs here against a scripted HTTP device, and its marks, OK button,
// title, outgoing queries and cached credential are checked. SetUp starts the fake device and
// builds a Brevant at its address that has a password and holds the credential for "old". A test
// that clicks OK sets up the device's answer first and then waits on the window, because the
// answer arrives through the event loop. PasswordRequests reads back what reached the device.
class PasswordWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(fake.Start());
        // The fake must be started by now, since the device takes its address from it.
        device = AdminTesting::AdminRackOn(fake);
        SetUpIdentity(device).hasPassword = true;
        // This credential is the baseline: after a refusal or a cancel, httpAuthCache must still
        // equal it.
        device->CredentialGiven(ChangePasswordWindow::Credential("old"));
    }
    void TearDown() override
    {
        // The window may already have deleted itself; the QPointer is then null and the delete
        // does nothing.
        delete window.data();
        // Objects given to deleteLater go now, while the device and the fake they may refer to
        // still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ChangePasswordWindow *Open()
    {
        window = new ChangePasswordWindow(device);
        window->show();
        return window;
    }
    void Type(const QString &current, const QString &next, const QString &confirm)
    {
        window->CurrentField()->SetText(current);
        window->NewField()->SetText(next);
        window->ConfirmField()->SetText(confirm);
    }
    // Filters by target, so file requests do not count. A request sent twice appears twice, which
    // lets the size prove that a second click sent nothing.
    QList<QByteArray> PasswordRequests() const
    {
        QList<QByteArray> found;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/set.cgi?dst=passwd"))
                found << target;
        return found;
    }

    // Members are destroyed in reverse order, so the device goes before the fake server it talks
    // to.
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    QPointer<ChangePasswordWindow> window;
};

TEST_F(PasswordWindowTest, WhatOkLetsThrough)
{
    // An empty new password with a current one means clearing, and then the confirmation is
    // ignored: "c", "", "x" passes without a mark. Otherwise the new password must be there and
    // equal its confirmation. An empty confirmation gets no mark but still blocks OK, as "c", "n",
    // "" shows.
    const struct {
        const char *current, *next, *confirm;
        Mark mark;
        bool ok;
    } cases[] = {
        {"c", "n", "n", Mark::Good, true},      {"c", "", "", Mark::None, true},
        {"c", "", "x", Mark::None, true},       {"c", "n", "m", Mark::Bad, false},
        {"c", "n", "", Mark::None, false},      {"", "n", "n", Mark::Good, true},
        {"", "", "", Mark::None, false},        {"", "", "x", Mark::None, false},
        {"", "n", "m", Mark::Bad, false},       {"", "n", "", Mark::None, false},
        // A confirmation that differs only in case is another password.
        {"c", "Secret", "secret", Mark::Bad, false},
    };
    Open();
    EXPECT_EQ(window->TitleLabel()->text(), "Password for Rack (" + device->Identity().ipAddress + "):");
    EXPECT_FALSE(window->OKButton()->isEnabled());
    // One window serves all rows, so a mark must also go away again: the Bad of "n" against "m" is
    // followed by a row that expects None.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.next + "/" + c.confirm);
        Type(c.current, c.next, c.confirm);
        EXPECT_EQ(window->ConfirmMark(), c.mark);
        EXPECT_EQ(window->OKButton()->isEnabled(), c.ok);
    }
    EXPECT_TRUE(PasswordRequests().isEmpty());
}

TEST_F(PasswordWindowTest, PasswordsTravelWholeInTheQuery)
{
    fake.Script("/set.cgi", FakeDevice::Reply::Silent());
    // 100 bytes make 136 Base64 characters, past the 76 at which MIME encoders break a line; hence
    // the look for %0A below.
    const QString longOne(100, u'p');
    const struct {
        QString old, next;
        QByteArray query;
    } cases[] = {
        {"", ">>>?", "/set.cgi?dst=passwd&old=&new=Pj4%2BPw%3D%3D"},
        {"???", "", "/set.cgi?dst=passwd&old=Pz8%2F&new="},
        {"a", longOne, "/set.cgi?dst=passwd&old=YQ%3D%3D&new=" + QUrl::toPercentEncoding(
                                                                   QString::fromLatin1(longOne.toUtf8().toBase64()))},
    };
    for (const auto &c : cases)
        device->RequestSetPassword(c.old, c.next, nullptr, 0);
    // The three requests are sent without waiting for each other, so their order of arrival is
    // left open and the queries are looked up with contains.
    ASSERT_TRUE(waitUntil([&] { return PasswordRequests().size() == 3; }));
    for (const auto &c : cases) {
        EXPECT_TRUE(PasswordRequests().contains(c.query)) << c.query.toStdString();
        EXPECT_FALSE(c.query.contains("%0A")) << "no line break inside a long password";
    }
}

TEST_F(PasswordWindowTest, TheVerdictsAndTheCredentialThatFollows)
{
    // The verdict is a single byte in the body: 1 is a wrong old password, 0 is success.
    fake.Script("/set.cgi?dst=passwd", QByteArray(1, '\x01'));
    // Holding the answer back keeps the window in its waiting state long enough to examine it.
    FakeDevice::Held held = fake.Hold("/set.cgi?dst=passwd");
    Open();
    Type("wrong", "Next1", "Next1");
    window->OKButton()->click();
    EXPECT_TRUE(window->Waiting());
    EXPECT_FALSE(window->OKButton()->isEnabled()) << "one request at a time";
    // A click on a disabled button does nothing; the count of one request after the verdict
    // confirms it.
    window->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    EXPECT_EQ(device->BusyHTTPSockets(), 1);
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return !window->Waiting(); }));
    EXPECT_EQ(PasswordRequests().size(), 1);
    EXPECT_EQ(window->TitleLabel()->text(), "Password incorrect.  Try again.");
    EXPECT_EQ(window->TitleLabel()->palette().color(QPalette::WindowText), QColor(0xDD, 0, 0));
    EXPECT_EQ(window->CurrentMark(), Mark::Bad);
    EXPECT_TRUE(window->OKButton()->isEnabled()) << "another try";
    EXPECT_EQ(device->Identity().httpAuthCache, ChangePasswordWindow::Credential("old"));

    // The count-and-character constructor is needed for a zero byte: a "\0" literal would give an
    // empty array and so no verdict byte.
    fake.Script("/set.cgi?dst=passwd", QByteArray(1, '\0'));
    Type("old", "Next1", "Next1");
    window->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window->TitleLabel()->text() == "Password changed."; }));
    EXPECT_EQ(window->CurrentMark(), Mark::Good);
    EXPECT_FALSE(window->CancelButton()->isEnabled());
    EXPECT_FALSE(window->NewField()->isEnabled());
    // The device takes only the new password now: its file requests carry it.
    EXPECT_EQ(device->Identity().httpAuthCache, ChangePasswordWindow::Credential("Next1"));
    fake.Script("/sdcard/", QByteArray("x"));
    device->RequestLoadFile(QString(), "shows/Demo/show.cfg", nullptr, QVariant());
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(fake.requests.begin(), fake.requests.end(),
                           [](const FakeDevice::Request &r) { return r.target.startsWith("/sdcard/"); });
    }));
    for (const FakeDevice::Request &r : fake.requests) {
        if (r.target.startsWith("/sdcard/")) {
            // Credential returns the Base64 text that the Basic scheme takes after its name, so
            // the header is a plain concatenation.
            EXPECT_EQ(r.headers.value("authorization"), "Basic " + ChangePasswordWindow::Credential("Next1").toLatin1());
        }
    }
    // The null check comes first because the window may be deleted, not just hidden, by the time
    // this is evaluated.
    ASSERT_TRUE(waitUntil([&] { return window.isNull() || !window->isVisible(); }, 5000)) << "closes by itself";
}

TEST_F(PasswordWindowTest, ClearingLeavesTheEmptyCredential)
{
    fake.Script("/set.cgi?dst=passwd", QByteArray(1, '\0'));
    Open();
    Type("old", "", "anything");
    window->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window->TitleLabel()->text() == "Password changed."; }));
    EXPECT_EQ(PasswordRequests(), QList<QByteArray>({"/set.cgi?dst=passwd&old=b2xk&new="}));
    // Built by hand instead of with Credential, so that the format itself is checked: user name,
    // colon and nothing after it, which is YWRtaW46.
    EXPECT_EQ(device->Identity().httpAuthCache, QString::fromLatin1(QByteArray("admin:").toBase64()));
}

TEST_F(PasswordWindowTest, ADeviceWithoutAPasswordAndAFailureThatIsShown)
{
    // Set before Open, so that the window is built for a device without a password and shows its
    // label in place of the current-password field.
    SetUpIdentity(device).hasPassword = false;
    // A failure the device makes, not the clock: a time-out could come before the request is read.
    fake.Script("/set.cgi?dst=passwd", FakeDevice::Reply("Internal error", 500));
    Open();
    EXPECT_FALSE(window->CurrentField()->isVisibleTo(window));
    EXPECT_TRUE(window->NoneLabel()->isVisibleTo(window));
    Type("", "first", "first");
    ASSERT_TRUE(window->OKButton()->isEnabled());
    window->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !window->Waiting(); }));
    EXPECT_TRUE(window->TitleLabel()->text().startsWith("The password was not changed."))
        << window->TitleLabel()->text().toStdString();
    EXPECT_TRUE(window->OKButton()->isEnabled()) << "the user may try again";
    EXPECT_EQ(PasswordRequests(), QList<QByteArray>({"/set.cgi?dst=passwd&old=&new=Zmlyc3Q%3D"}));
}

// A device that keeps its password, as the stand-alone fake device does: the window's requests change
// it only with the right old password, and the device's verdict is read as the device gives it.
TEST_F(PasswordWindowTest, ADeviceThatKeepsItsPasswordTakesTheWindowsChange)
{
    DevicePassword kept;
    kept.SetPassword("old");
    // A verdict becomes the body of the reply; a request that DevicePassword has no answer for
    // yields nullopt.
    fake.respond = [&kept](const FakeDevice::Request &request) -> std::optional<FakeDevice::Reply> {
        const std::optional<QByteArray> verdict = kept.Answer(request.target);
        return verdict ? std::optional<FakeDevice::Reply>(FakeDevice::Reply(*verdict)) : std::nullopt;
    };
    Open();
    // Blank, slash and plus are characters a query can alter. The device must end up with exactly
    // this text, so encoding and decoding are checked together.
    Type("wrong", "Next 1/+", "Next 1/+");
    window->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !window->Waiting(); }));
    EXPECT_EQ(window->TitleLabel()->text(), "Password incorrect.  Try again.");
    EXPECT_EQ(kept.Password(), "old");
    EXPECT_EQ(kept.Flag(), "Y");

    Type("old", "Next 1/+", "Next 1/+");
    window->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !window->Waiting(); }));
    EXPECT_EQ(window->TitleLabel()->text(), "Password changed.");
    EXPECT_EQ(kept.Password(), "Next 1/+");
    // After a success the fields are disabled, as the verdict test shows, so the next change needs
    // a new window.
    delete window.data();

    // Cleared, the device reports no password.
    Open();
    Type("Next 1/+", "", "");
    window->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !window->Waiting(); }));
    EXPECT_EQ(window->TitleLabel()->text(), "Password changed.");
    EXPECT_EQ(kept.Password(), "");
    EXPECT_EQ(kept.Flag(), "N");
}

// The title line takes as many lines as its message needs, within the window, at the designed width
// and at another: the controls below make room, and none of them is covered.
TEST_F(PasswordWindowTest, ATitleOfTwoLinesIsShownWholeInsideTheWindow)
{
    fake.Script("/set.cgi?dst=passwd", FakeDevice::Reply("Internal error", 500));
    Open();
    Type("old", "Next1", "Next1");
    window->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !window->Waiting(); }));
    QLabel *title = window->TitleLabel();
    ASSERT_EQ(title->text(), "The password was not changed. An internal error occurred on the device.");
    // The list is evaluated once, before the first resize, so both offsets count from the opening
    // width: 300 would give 300, 240 and 500.
    for (const int width : {window->width(), window->width() - 60, window->width() + 200}) {
        SCOPED_TRACE(width);
        window->setFixedWidth(width);
        // The window takes the height its layout asks for.
        ASSERT_TRUE(waitUntil([&] { return window->width() == width && window->height() == window->minimumHeight(); }));
        const QRect inside = title->contentsRect();
        // Measures the text with the label's own font, wrapping and alignment, which gives the
        // room it really needs at this width.
        const QRect text = title->fontMetrics().boundingRect(inside, Qt::TextWordWrap | int(title->alignment()),
                                                            title->text());
        if (width <= 300) {
            EXPECT_GT(text.height(), title->fontMetrics().lineSpacing()) << "the message takes two lines or more";
        }
        EXPECT_TRUE(inside.contains(text)) << "text " << text.height() << " in " << inside.height();
        const QRect titleInWindow = title->geometry();
        EXPECT_TRUE(window->rect().contains(titleInWindow));
        for (QWidget *below : std::initializer_list<QWidget *>{window->CurrentField(), window->NewField(),
                                                               window->ConfirmField(), window->OKButton()}) {
            // QRect::bottom() is top plus height minus one, so a control directly under the title
            // passes.
            EXPECT_GE(below->y(), titleInWindow.bottom()) << below->objectName().toStdString();
            EXPECT_LE(below->geometry().bottom(), window->rect().bottom()) << below->objectName().toStdString();
        }
    }
}

TEST_F(PasswordWindowTest, CancelWithAnAnswerOnItsWayLeavesEverythingAlone)
{
    // The held answer is a success on purpose: if it were still acted on, the credential would
    // change to the one for "Next1" and the last check would fail.
    fake.Script("/set.cgi?dst=passwd", QByteArray(1, '\0'));
    FakeDevice::Held held = fake.Hold("/set.cgi?dst=passwd");
    Open();
    Type("old", "Next1", "Next1");
    window->OKButton()->click();
    // Cancelling waits until the request has reached the device, so that an answer really is
    // outstanding when the window goes.
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    window->CancelButton()->click();
    delete window.data();
    held.Release();
    // The answer arrives for a window that is gone.
    ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value("/set.cgi?dst=passwd&old=b2xk&new=TmV4dDE%3D") == 0; }));
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    EXPECT_EQ(device->Identity().httpAuthCache, ChangePasswordWindow::Credential("old"));
}

} // namespace
