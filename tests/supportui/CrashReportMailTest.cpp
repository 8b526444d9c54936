#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include "HttpFixture.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "SmtpServer.h"
#include "SupportTesting.h"
#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "core/PreferencesModule.h"
#include "platform/Canvas.h"
#include "platform/ProgressWheel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"

namespace {

const QString kMailbox = QStringLiteral("crash@test.invalid");
const QString kPassword = QStringLiteral("quay-of-lanterns");

// The requests the web server saw as the program made them: Qt's HTTP layer may send a GET again at
// once on a fresh connection when the first closes under it on a loaded machine (seen: robots.txt,
// /first, /first, with one reply refused), which is no second look-up.
QList<QByteArray> Made(const QList<QByteArray> &lines)
{
    QList<QByteArray> made;
    for (const QByteArray &line : lines)
        if (made.isEmpty() || made.last() != line)
            made.append(line);
    return made;
}

// The web server, the three address services and the mail server, all on loopback, set as the
// preferences a user would set; and a 50 ms timer that must keep ticking while a report goes out:
// it counts its ticks in each state of the newest window.
class MailScene : public SupportScene {
public:
    explicit MailScene(const SmtpServer::Options &options = SmtpServer::Options::Login(kMailbox, kPassword))
        : smtp(options)
    {
        mPrevious = std::move(PreferencesModule::Preferences);
        PreferencesModule::Initialize(QStringLiteral("Brevant Studio 2 Mail Tests"));
        auto &prefs = *PreferencesModule::Preferences;
        prefs.SetStringValue("CrashReportWebServer", web.Url());
        prefs.SetStringValue("PublicAddressService1", web.Url() + "/first");
        prefs.SetStringValue("PublicAddressService2", web.Url() + "/second");
        prefs.SetStringValue("PublicAddressService3", web.Url() + "/text");
        prefs.SetStringValue("CrashReportMailServer", "127.0.0.1");
        prefs.SetIntegerValue("CrashReportMailPort", smtp.Port());
        prefs.SetStringValue("CrashReportMailbox", kMailbox);
        prefs.SetStringValue("CrashReportMailPassword", kPassword);
        web.Set("/robots.txt", HttpFixture::Reply::Body("User-agent: *\nDisallow:\n"));
        web.Set("/first", HttpFixture::Reply::Body("198.51.100.7"));
        auto &limits = SupportSettings::Timing();
        // Long enough for any answer on a loaded machine; a test that wants a silence over ends it
        // with ExpireWait once the request has come.
        limits.lookupMs = 120000;
        limits.reachabilityMs = 120000;
        limits.mailMs = 20000;
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            if (mWindow)
                ++mTicks[int(mWindow->State())];
        });
        ticker.start(50);
    }
    ~MailScene()
    {
        PreferencesModule::Preferences = std::move(mPrevious);
        // Nothing may be left running into the next test.
        Smtp::AbortAll();
    }

    // How often the timer ticked while the newest window was in state.
    int TicksWhile(ErrorReporterWindow::SubmitState state) const { return mTicks.value(int(state)); }

    ErrorReporterWindow *NewWindow()
    {
        ErrorReporterWindow *window = ErrorReporterWindow::Report(
            KnownError(3, "cue file unreadable", {QStringLiteral("Cue.Load%%o<Cue>s"), QStringLiteral("_Main")}));
        mWindow = window;
        return window;
    }

    // Ends the silence the newest window waits out, as its time-out would, once the server has seen
    // requests requests and the timer has ticked while the window waits: the test decides when, not
    // the clock.
    [[nodiscard]] bool ExpireWait(qsizetype requests)
    {
        if (!mWindow)
            return false;
        const auto waiting = [this] {
            for (QTimer *timer : mWindow->findChildren<QTimer *>(QStringLiteral("time-out")))
                if (timer->isActive())
                    return timer;
            return static_cast<QTimer *>(nullptr);
        };
        const int ticks = TicksWhile(mWindow->State());
        if (!waitUntil([&] {
                return Made(web.requestLines).size() == requests && waiting() && TicksWhile(mWindow->State()) > ticks;
            }, 20000))
            return false;
        waiting()->start(0);
        return true;
    }

    HttpFixture web;
    SmtpServer smtp;
    QTimer ticker;

private:
    std::unique_ptr<PreferencesModule::Prefs> mPrevious;
    QPointer<ErrorReporterWindow> mWindow;
    QHash<int, int> mTicks;
};

QByteArray ExpectedWire(const MailScene &scene, const ErrorReporterWindow &window, const QString &address)
{
    QByteArray wire = "Date: " + scene.clock.moment.toString(Qt::RFC2822Date).toUtf8() +
                      "\r\n"
                      "From: <crash@test.invalid>\r\n"
                      "To: <crash@test.invalid>\r\n"
                      "Subject: Crash Report from Brevant Studio 3.1.5\r\n"
                      "MIME-Version: 1.0\r\n"
                      "Content-Type: text/plain; charset=utf-8\r\n"
                      "Content-Transfer-Encoding: 8bit\r\n"
                      "X-Mailer: SMTP Bug Reporter\r\n"
                      "\r\n";
    QByteArray body = ("Name:        Ana Lumen\n"
                       "Email:       ana@example.invalid\n"
                       "IP Address:  " +
                       address +
                       "\n"
                       "\n"
                       "Description: Pressed Apply\ntwice\n"
                       "\n"
                       "--------------------------------\n" +
                       window.ErrorLogField()->Text() + "--------------------------------\n")
                          .toUtf8();
    body.replace("\n", "\r\n");
    return wire + body;
}

SmtpServer::Options Rejecting(const QString &reply)
{
    SmtpServer::Options options = SmtpServer::Options::Login(kMailbox, kPassword);
    options.rejectRecipient = reply;
    return options;
}

// A server that takes the message's data and answers it only when the test lets it.
SmtpServer::Options Holding()
{
    SmtpServer::Options options = SmtpServer::Options::Login(kMailbox, kPassword);
    options.holdData = true;
    return options;
}

void TypeDetails(ErrorReporterWindow *window)
{
    window->NameField()->SetText("Ana Lumen");
    window->EmailAddress()->SetText("ana@example.invalid");
    // As the focus handler leaves it once the user has typed.
    QPalette palette = window->UserMessage()->palette();
    palette.setColor(QPalette::Text, Qt::black);
    window->UserMessage()->setPalette(palette);
    window->UserMessage()->SetText("Pressed Apply\ntwice");
}

} // namespace

TEST(CrashReportMail, AcceptedReportArrivesByteForByteLogsInAndClosesAfterOneSecond)
{
    struct Case {
        QStringList excluded;
        QString mechanism;
    };
    for (const Case &c : {Case{{}, "PLAIN"}, Case{{"PLAIN"}, "LOGIN"}}) {
        SCOPED_TRACE(c.mechanism.toStdString());
        SmtpServer::Options options = SmtpServer::Options::Login(kMailbox, kPassword);
        options.excludeMechanisms = c.excluded;
        MailScene scene(options);
        ASSERT_TRUE(scene.smtp.Started());
        QPointer<ErrorReporterWindow> window = scene.NewWindow();
        const QString kept = window->KeptFile();
        ASSERT_TRUE(QFile::exists(kept));
        TypeDetails(window);
        window->SubmitButton()->click();
        ASSERT_TRUE(waitUntil([&] { return window->State() == ErrorReporterWindow::SubmitState::Sent; }, 20000));
        EXPECT_TRUE(window->ProgressIndicator()->isHidden());
        EXPECT_FALSE(window->SuccessIcon()->isHidden());
        EXPECT_TRUE(window->SubmitButton()->isHidden());
        EXPECT_FALSE(QFile::exists(kept)); // accepted: no longer kept
        const auto messages = scene.smtp.Messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].mechanism, c.mechanism);
        EXPECT_EQ(messages[0].bytes, ExpectedWire(scene, *window, "198.51.100.7"));

        // The window stays a second, then closes: the test lets the second pass at once.
        QTimer *closing = window->CloseTimer();
        ASSERT_NE(closing, nullptr);
        EXPECT_TRUE(closing->isActive());
        EXPECT_TRUE(closing->isSingleShot());
        EXPECT_EQ(closing->interval(), 1000);
        ASSERT_TRUE(QMetaObject::invokeMethod(closing, "timeout"));
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    }
}

TEST(CrashReportMail, RefusalsShowTheServersTextAndReturnToIdle)
{
    struct Case {
        SmtpServer::Options server;
        QString start;
        QString serverText;
    };
    const Case cases[] = {
        {SmtpServer::Options::Login(kMailbox, "another password"), "An server error 535 occurred while submitting the report.\n\n",
         "Authentication credentials invalid"},
        {Rejecting("550 No such mailbox here"),
         "An server error 550 occurred while submitting the report.\n\n", "No such mailbox here"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        MailScene scene(c.server);
        ASSERT_TRUE(scene.smtp.Started());
        // The server checks the password it was given; the program sends the one it is set to.
        PreferencesModule::Preferences->SetStringValue("CrashReportMailPassword", kPassword);
        ErrorReporterWindow *window = scene.NewWindow();
        auto &ui = ScriptedUi::Instance();
        ui.Reset();
        window->SubmitReport();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }, 20000));
        EXPECT_TRUE(ui.LastMessage().startsWith(c.start)) << qPrintable(ui.LastMessage());
        EXPECT_TRUE(ui.LastMessage().contains(c.serverText)) << qPrintable(ui.LastMessage());
        EXPECT_EQ(window->State(), ErrorReporterWindow::SubmitState::Idle);
        EXPECT_FALSE(window->SubmitButton()->isHidden());
        EXPECT_TRUE(window->ProgressIndicator()->isHidden());
        EXPECT_TRUE(QFile::exists(window->KeptFile()));
        EXPECT_TRUE(scene.smtp.Messages().isEmpty());
    }
}

TEST(CrashReportMail, AClosedPortEndsInAnErrorAndIdleAndNothingIsLost)
{
    MailScene scene;
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const int port = closed.serverPort();
    closed.close();
    PreferencesModule::Preferences->SetIntegerValue("CrashReportMailPort", port);
    ErrorReporterWindow *window = scene.NewWindow();
    window->SubmitReport();
    auto &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }, 20000));
    EXPECT_EQ(ui.LastMessage(), "An error 102 occurred while submitting the report.");
    EXPECT_EQ(window->State(), ErrorReporterWindow::SubmitState::Idle);
    EXPECT_FALSE(window->SubmitButton()->isHidden());
    EXPECT_TRUE(QFile::exists(window->KeptFile()));

    // A second press tries the whole submission anew, and this time the server is there.
    PreferencesModule::Preferences->SetIntegerValue("CrashReportMailPort", scene.smtp.Port());
    window->SubmitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window->State() == ErrorReporterWindow::SubmitState::Sent; }, 20000));
    EXPECT_EQ(scene.smtp.Messages().size(), 1);
}

TEST(CrashReportMail, WithoutTheWebServerNothingIsSent)
{
    for (const HttpFixture::Reply &robots : {HttpFixture::Reply::Body(""), HttpFixture::Reply::Silent()}) {
        MailScene scene;
        scene.web.Set("/robots.txt", robots);
        ErrorReporterWindow *window = scene.NewWindow();
        window->SubmitReport();
        auto &ui = ScriptedUi::Instance();
        ui.Reset();
        if (robots.silent) {
            ASSERT_TRUE(scene.ExpireWait(1));
        }
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }, 10000));
        EXPECT_TRUE(ui.LastMessage().startsWith("The report could not be submitted.\n\n"));
        EXPECT_EQ(ui.messageWindows.last().data(), window) << "shown over the report's window";
        EXPECT_EQ(window->State(), ErrorReporterWindow::SubmitState::Idle);
        EXPECT_EQ(Smtp::Running(), 0);
        EXPECT_TRUE(scene.smtp.Messages().isEmpty());
        EXPECT_EQ(Made(scene.web.requestLines), QList<QByteArray>{"GET /robots.txt HTTP/1.1"}); // no look-up either
    }
}

TEST(CrashReportMail, LookUpsInOrderSlowPaddedAndSilent)
{
    struct Case {
        const char *name;
        std::function<void(MailScene &)> script;
        QString address;
        int requests; // the robots test and the look-ups
        bool waits;   // a service takes its time: the window waits for it without stopping the rest
        bool held = false; // the answer comes once the window has been seen waiting
        int silences = 0;  // look-ups that never answer, ended in turn as their time-outs would end them
    };
    const Case cases[] = {
        {"second answers padded",
         [](MailScene &s) {
             s.web.Set("/first", HttpFixture::Reply::Silent());
             s.web.Set("/second", HttpFixture::Reply::Body(" \t203.0.113.9 \r\n"));
         },
         "203.0.113.9", 3, true, false, 1},
        {"slow but within its time",
         [](MailScene &s) {
             SupportSettings::Timing().lookupMs = 60000;
             s.web.Set("/first", HttpFixture::Reply::Held("192.0.2.44"));
         },
         "192.0.2.44", 2, true, true},
        {"all three silent",
         [](MailScene &s) {
             for (const char *path : {"/first", "/second", "/text"})
                 s.web.Set(path, HttpFixture::Reply::Silent());
         },
         "Unknown", 4, true, false, 3},
        {"over the size limit",
         [](MailScene &s) { s.web.Set("/first", HttpFixture::Reply::Padded("192.0.2.1", 200 * 1024, false)); }, "", 2, false},
        {"refused",
         [](MailScene &s) {
             QTcpServer closed;
             closed.listen(QHostAddress::LocalHost, 0);
             PreferencesModule::Preferences->SetStringValue(
                 "PublicAddressService1", QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
             s.web.Set("/second", HttpFixture::Reply::Body("203.0.113.9"));
         },
         "", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MailScene scene;
        c.script(scene);
        ErrorReporterWindow *window = scene.NewWindow();
        window->SubmitReport();
        if (c.held) {
            ASSERT_TRUE(waitUntil([&] {
                return scene.web.HeldCount() == 1 && scene.TicksWhile(ErrorReporterWindow::SubmitState::Testing) > 0;
            }, 20000));
            scene.web.ReleaseHeld();
        }
        // The robots test, then the look-ups so far.
        for (int silence = 0; silence < c.silences; ++silence) {
            ASSERT_TRUE(scene.ExpireWait(2 + silence));
        }
        ASSERT_TRUE(waitUntil([&] { return scene.smtp.Messages().size() == 1; }, 20000));
        const QByteArray message = scene.smtp.Messages()[0].bytes;
        EXPECT_TRUE(message.contains("\r\nIP Address:  " + c.address.toUtf8() + "\r\n\r\nDescription: \r\n"))
            << message.left(700).toStdString();
        // The robots test, then the services in their order, each once.
        const QList<QByteArray> order = {"GET /robots.txt HTTP/1.1", "GET /first HTTP/1.1", "GET /second HTTP/1.1",
                                         "GET /text HTTP/1.1"};
        EXPECT_EQ(Made(scene.web.requestLines), order.mid(0, c.requests))
            << scene.web.requestLines.join(" | ").toStdString();
        if (c.waits) {
            EXPECT_GT(scene.TicksWhile(ErrorReporterWindow::SubmitState::Testing), 0);
        }
    }
}

TEST(CrashReportMail, IgnoreWhileSendingDropsTheOutcomeButTheAcceptedReportLeavesTheDisk)
{
    MailScene scene(Holding());
    QPointer<ErrorReporterWindow> window = scene.NewWindow();
    const QString kept = window->KeptFile();
    window->SubmitReport();
    // The user interface goes on while the server takes its time.
    ASSERT_TRUE(waitUntil([&] {
        return scene.smtp.HeldData() == 1 && scene.TicksWhile(ErrorReporterWindow::SubmitState::Sending) >= 2;
    }, 20000));
    ASSERT_EQ(window->State(), ErrorReporterWindow::SubmitState::Sending);
    window->IgnoreButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    scene.smtp.ReleaseData();
    ASSERT_TRUE(waitUntil([&] { return scene.smtp.Messages().size() == 1 && Smtp::Running() == 0; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(kept); }));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST(CrashReportMail, QuittingAbortsASendUnderWay)
{
    MailScene scene(Holding());
    ErrorReporterWindow *window = scene.NewWindow();
    window->SubmitReport();
    ASSERT_TRUE(waitUntil([&] { return scene.smtp.HeldData() == 1; }, 20000));
    ASSERT_EQ(window->State(), ErrorReporterWindow::SubmitState::Sending);
    ASSERT_EQ(Smtp::Running(), 1);
    // What quitting runs. The server never answers while it holds the data, nor the goodbye after it:
    // a stop that waited for that answer would keep quitting for the client's two-minute reply limit.
    QElapsedTimer quitting;
    quitting.start();
    Smtp::AbortAll();
    EXPECT_LT(quitting.elapsed(), 30000) << "quitting waited for the server";
    EXPECT_EQ(Smtp::Running(), 0);
    // Stopped, not waited for: the server still holds the message it would accept.
    EXPECT_TRUE(scene.smtp.Messages().isEmpty());
    // No outcome follows the abort; the report stays on disk.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(window->State(), ErrorReporterWindow::SubmitState::Sending);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    EXPECT_TRUE(QFile::exists(window->KeptFile()));
}
