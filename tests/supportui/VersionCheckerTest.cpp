/*
 * Checks the update check from the text of a server reply up to what the user sees. The first part
 * gives VersionChecker::Decide a table of replies and settings and compares verdicts, without any
 * network. The rest starts real checks against a loopback server and looks at the outcome: the
 * update window, a message box, or a log line. A started check runs on the event loop and frees
 * itself, so these tests wait until InFlight is back to zero or the expected box has come before
 * they judge.
 */
#include <gtest/gtest.h>

#include "HttpFixture.h"
#include "LogCapture.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "SupportTesting.h"
#include "WaitUntil.h"
#include "core/PreferencesModule.h"
#include "platform/HTMLView.h"
#include "support/UpdateWindow.h"
#include "support/VersionChecker.h"

#include <QScopeGuard>

namespace {

using Kind = VersionChecker::Verdict::Kind;

// Builds a complete reply, one key=value pair to a line, with all four keys. The line ending can
// be changed to see what a carriage return does to the values.
QByteArray File(const char *available, const char *beta, const char *eol = "\n")
{
    return QByteArray("availableVersion=") + available + eol + "betaVersion=" + beta + eol +
           "releaseURL=https://example.invalid/downloads" + eol + "betaURL=https://example.invalid/beta" + eol;
}

// The links as they appear in messages, shared by the rows that compare a message in full.
const QString kDownloads = "<a href=\"https://example.invalid/downloads\">Brevant 2 Downloads</a>";
const QString kPreReleases = "<a href=\"https://example.invalid/beta\">Brevant 2 Pre-Releases</a>";

struct Case {
    const char *name;
    QByteArray body;
    bool verbose;
    // The version the running program claims to have; the versions on offer are in the body.
    const char *version;
    // Zero switches checking off: both rows that use it expect Nothing, even for a reply that
    // cannot be read and a verbose check.
    int64_t updateAuto;
    // Just the value 1 selects pre-release mode; the rows with 2 and -1 behave like 0.
    int64_t updateType;
    // Title and message are compared for Show alone, so the other kinds leave them empty.
    Kind kind;
    QString title;
    QString htmlStart; // the message begins so; empty: not looked at
};

} // namespace

TEST(VersionChecker, EveryComparisonGivesItsTitleAndMessageOrOneBox)
{
    // In the row names, v is the running version, r the public one and b the pre-release. Order
    // matters when several relations hold: with all three at 3.1.5, the answer for v = b wins over
    // the one for v = r. Versions compare by number and stage, not as text: 3.1.5b10 is above
    // 3.1.5b9, 3.1.5 is above its own betas, and 3.1 equals 3.1.0. A key that is missing, empty,
    // spelt in another case or set after a space gives the error box, whichever mode is chosen.
    // Where a key comes twice, the later line counts.
    const Case cases[] = {
        {"release: newer public", File("3.1.6", "3.2.0b1"), false, "3.1.5", 1, 0, Kind::Show, "Software Update",
         "A new version <b>3.1.6</b> of Brevant Studio is available. You are using version <b>3.1.5</b>.<br><br>You "
         "can download the latest version from " +
             kDownloads + "."},
        {"release: current, quiet", File("3.1.5", "3.2.0b1"), false, "3.1.5", 1, 0, Kind::Nothing, "", ""},
        {"release: current, verbose", File("3.1.5", "3.2.0b1"), true, "3.1.5", 1, 0, Kind::Show, "Software Update",
         "Brevant Studio is up to date.<br><br>The current version is <b>3.1.5</b>."},
        {"release: newer than public", File("3.1.4", "3.2.0b1"), true, "3.1.5", 1, 0, Kind::Show, "Software Update",
         "Your version of Brevant Studio is <i>newer</i> than the public version."},
        {"release: quiet newer than public", File("3.1.4", "3.2.0b1"), false, "3.1.5", 1, 0, Kind::Nothing, "", ""},
        {"UpdateType 2 is release mode", File("3.1.6", "3.2.0b1"), false, "3.1.5", 1, 2, Kind::Show,
         "Software Update", "A new version <b>3.1.6</b>"},
        {"UpdateType -1 is release mode", File("3.1.6", "3.2.0b1"), false, "3.1.5", 1, -1, Kind::Show,
         "Software Update", "A new version <b>3.1.6</b>"},
        {"pre: v < r < b", File("3.1.6", "3.2.0b1"), false, "3.1.5", 1, 1, Kind::Show, "Pre-Release Software Update",
         "A new <i>pre-release</i> version <b>3.2.0b1</b> of Brevant Studio is available. You are using version "
         "<b>3.1.5</b>.<br><br>Download the latest <i>pre-release</i> version from " +
             kPreReleases +
             ".<br><br>Or, you can update to the most recent public version <b>3.1.6</b> from " + kDownloads + "."},
        {"pre: v < r = b", File("3.1.6", "3.1.6"), false, "3.1.5", 1, 1, Kind::Show, "Pre-Release Software Update",
         "A new version <b>3.1.6</b> of Brevant Studio is available. You are using version <b>3.1.5</b>.<br><br>"
         "Download the latest version from " +
             kDownloads + ".<br><br>No new <i>pre-release</i> versions are available at this time."},
        {"pre: v = r < b", File("3.1.5", "3.1.6b2"), false, "3.1.5", 1, 1, Kind::Show, "Pre-Release Software Update",
         "A new <i>pre-release</i> version <b>3.1.6b2</b> of Brevant Studio is available. You are using version "
         "<b>3.1.5</b>.<br><br>Download the latest <i>pre-release</i> version from " +
             kPreReleases + ".<br><br>Or, you can revert to public version <b>3.1.5</b> from " + kDownloads + "."},
        {"pre: v = r = b takes v = b first", File("3.1.5", "3.1.5"), true, "3.1.5", 1, 1, Kind::Show,
         "Pre-Release Software Update", "You are using the most recent <i>pre-release</i> version."},
        {"pre: v = r > b", File("3.1.5", "3.1.5b9"), true, "3.1.5", 1, 1, Kind::Show, "Pre-Release Software Update",
         "Brevant Studio is using the most recent public version."},
        {"pre: newer than both", File("3.1.4", "3.1.5b10"), true, "3.1.5", 1, 1, Kind::Show,
         "Pre-Release Software Update", "Your version of Brevant Studio is <i>newer</i> than the latest"},
        {"pre: quiet and current", File("3.1.5", "3.1.5"), false, "3.1.5", 1, 1, Kind::Nothing, "", ""},
        {"stage ranking: b10 above b9", File("3.1.4", "3.1.5b10"), false, "3.1.5b9", 1, 1, Kind::Show,
         "Pre-Release Software Update", "A new <i>pre-release</i> version <b>3.1.5b10</b>"},
        {"two parts equal three", File("3.1", "3.1"), true, "3.1.0", 1, 0, Kind::Show, "Software Update",
         "Brevant Studio is up to date."},
        {"UpdateAuto 0 drops a good reply", File("9.0.0", "9.1.0b1"), true, "3.1.5", 0, 0, Kind::Nothing, "", ""},
        {"UpdateAuto 0 drops a bad reply", "junk", true, "3.1.5", 0, 0, Kind::Nothing, "", ""},
        {"missing betaURL, even in release mode",
         "availableVersion=3.1.6\nbetaVersion=3.2.0b1\nreleaseURL=https://example.invalid/d\n", false, "3.1.5", 1, 0,
         Kind::ErrorBox, "", ""},
        {"empty value", File("", "3.2.0b1"), true, "3.1.5", 1, 0, Kind::ErrorBox, "", ""},
        {"key in another case", "AvailableVersion=3.1.6\nbetaVersion=3.2\nreleaseURL=u\nbetaURL=v\n", true, "3.1.5", 1,
         0, Kind::ErrorBox, "", ""},
        {"key after a space", " availableVersion=3.1.6\nbetaVersion=3.2\nreleaseURL=u\nbetaURL=v\n", true, "3.1.5", 1,
         0, Kind::ErrorBox, "", ""},
        {"the later of two lines counts", File("3.1.4", "3.2.0b1") + "availableVersion=3.1.7\n", false, "3.1.5", 1, 0,
         Kind::Show, "Software Update", "A new version <b>3.1.7</b>"},
        {"CR LF: the CR stays in the values", File("3.1.6", "3.2.0b1", "\r\n"), false, "3.1.5", 1, 0, Kind::Show,
         "Software Update",
         "A new version <b>3.1.6\r</b> of Brevant Studio is available. You are using version <b>3.1.5</b>.<br><br>"
         "You can download the latest version from <a href=\"https://example.invalid/downloads\r\">Brevant 2 "
         "Downloads</a>."},
        {"server values are escaped",
         "availableVersion=9<script>alert(1)</script>\nbetaVersion=1\nreleaseURL=\"><img src=x>\nbetaURL=v\n", false,
         "3.1.5", 1, 0, Kind::Show, "Software Update",
         "A new version <b>9&lt;script&gt;alert(1)&lt;/script&gt;</b> of Brevant Studio is available. You are using "
         "version <b>3.1.5</b>.<br><br>You can download the latest version from <a href=\"&quot;&gt;&lt;img "
         "src=x&gt;\">Brevant 2 Downloads</a>."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict = VersionChecker::Decide(c.body, c.verbose, c.version, c.updateAuto, c.updateType);
        EXPECT_EQ(verdict.kind, c.kind);
        // Leaves the loop round early, since Nothing and ErrorBox carry no text that the table
        // describes.
        if (c.kind != Kind::Show)
            continue;
        EXPECT_EQ(verdict.title, c.title);
        EXPECT_TRUE(verdict.html.startsWith(c.htmlStart)) << qPrintable(verdict.html);
        // An expected text that ends with a closed link and a full stop is a whole message, so it
        // must match to the end. Others, such as the bare start naming 3.1.7, are cut short and
        // stay prefix checks. A new row gets the strict comparison simply by ending that way.
        if (c.htmlStart.endsWith("</a>.")) {
            EXPECT_EQ(verdict.html, c.htmlStart);
        }
    }
}

namespace {

// The update server on loopback, and preferences pointing at it.
class UpdateScene : public SupportScene {
public:
    // The server member is built before this body runs, so its address is known here. The current
    // preferences are moved aside first, because Initialize puts a new set in their place.
    UpdateScene()
    {
        mPrevious = std::move(PreferencesModule::Preferences);
        PreferencesModule::Initialize(QStringLiteral("Brevant Studio 2 Update Tests"));
        PreferencesModule::Preferences->SetStringValue("UpdateServer", server.Url());
    }
    // The window is closed while the test's preferences still exist; then the earlier ones return.
    // The base class restores clock, facts and limits after that.
    ~UpdateScene()
    {
        if (UpdateWindow::Exists())
            delete UpdateWindow::Instance();
        PreferencesModule::Preferences = std::move(mPrevious);
    }
    HttpFixture server;

private:
    // Owns the preferences that were current before the scene, for as long as the scene lives.
    std::unique_ptr<PreferencesModule::Prefs> mPrevious;
};

} // namespace

TEST(VersionChecker, AsksForTheFileOfItsVersionAndShowsTheVerdict)
{
    UpdateScene scene;
    scene.server.Set("/_update/qvs2.version", HttpFixture::Reply::Body(File("3.1.6", "3.2.0b1")));
    // No pointer is kept, because the check deletes itself when it is over. Deleting it here as
    // well would free it twice.
    new VersionChecker(false);
    ASSERT_TRUE(waitUntil([] { return VersionChecker::InFlight() == 0; }));
    ASSERT_EQ(scene.server.requestLines.size(), 1);
    // The 3.1.5 in the query is the short version that SupportScene sets, so changing it there
    // changes this line.
    EXPECT_EQ(scene.server.requestLines[0], "GET /_update/qvs2.version?version=3.1.5&platform=osx HTTP/1.1");
    ASSERT_TRUE(UpdateWindow::Exists());
    UpdateWindow *window = UpdateWindow::Instance();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Software Update");
    EXPECT_TRUE(window->PageHTML().contains("A new version <b>3.1.6</b>"));

    // An error page is read like any reply: lacking the keys, it gives the box, in quiet mode too.
    scene.server.Set("/_update/qvs2.version", HttpFixture::Reply::Body("<html>gone</html>", 404));
    // Quiet again, and with the window from the first check still open. The 404 status itself is
    // not what counts: the body has none of the four keys, which is the error box case of the
    // table above.
    new VersionChecker(false);
    auto &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    EXPECT_EQ(ui.LastMessage(), "An error occurred while checking for available versions.");
}

// A check that finds no list of versions frees itself and logs why; the one made at start-up says
// nothing more, one the user asked for tells the user why.
TEST(VersionChecker, SlowSilentHugeAndRefusedChecksFreeThemselvesAndOnlyAnAskedOneTellsWhy)
{
    // Only a check that gets no answer runs out of time: for one that is answered or refused, the
    // time-out is set beyond the test, so a slow machine cannot turn its verdict into a time-out.
    constexpr int kTimesOut = 500;
    // One hour in milliseconds, far longer than the ten seconds the test waits.
    constexpr int kNeverTimesOut = 3'600'000;
    struct Case {
        const char *name;
        HttpFixture::Reply reply;
        // Sends the check to a loopback port where the connection is expected to be refused; the
        // reply in the row is then not used.
        bool refused;
        int timeoutMs;
        // The second sentence of the box. The 0.5 seconds in it comes from kTimesOut, 500
        // milliseconds, so the two must be changed together.
        const char *reason;
    };
    // The large replies begin with a good list and are padded to 50 << 20, that is 52,428,800
    // bytes. One announces its length; the other does not, so its size can show only as the bytes
    // arrive.
    const Case cases[] = {
        {"silent", HttpFixture::Reply::Silent(), false, kTimesOut, "It did not answer within 0.5 seconds."},
        {"answered after the time-out", HttpFixture::Reply::Held(File("9.0.0", "9.1.0")), false, kTimesOut,
         "It did not answer within 0.5 seconds."},
        {"50 MB", HttpFixture::Reply::Padded(File("9.0.0", "9.1.0"), 50ll << 20), false, kNeverTimesOut,
         "Its answer was too large to be the list of versions."},
        {"50 MB without a length", HttpFixture::Reply::Padded(File("9.0.0", "9.1.0"), 50ll << 20, false), false,
         kNeverTimesOut, "Its answer was too large to be the list of versions."},
        {"refused", HttpFixture::Reply::Silent(), true, kNeverTimesOut, "Connection refused."},
    };
    const int savedTimeoutMs = SupportSettings::Timing().updateCheckMs;
    // A failed ASSERT returns from the test at once, and the guard puts the time-out back on that
    // path too.
    const auto restore = qScopeGuard([savedTimeoutMs] { SupportSettings::Timing().updateCheckMs = savedTimeoutMs; });
    // Two passes over five cases give ten rounds, each with its own scene and server.
    for (const bool asked : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (asked ? ", asked by the user" : ", at start-up"));
            UpdateScene scene;
            // Has to follow the scene: SupportScene copies the limits when it is made and puts
            // that copy back at its end, so the change lasts for one round.
            SupportSettings::Timing().updateCheckMs = c.timeoutMs;
            scene.server.Set("/_update/qvs2.version", c.reply);
            if (c.refused)
                PreferencesModule::Preferences->SetStringValue("UpdateServer", "http://127.0.0.1:1");
            LogCapture log;
            ScriptedUi &ui = ScriptedUi::Instance();
            // ScriptedUi is one shared object, so without the reset a box from an earlier round
            // would add to this round's count.
            ui.Reset();
            new VersionChecker(asked);
            ASSERT_TRUE(waitUntil([] { return VersionChecker::InFlight() == 0; }, 10000));
            // A good reply let go only now finds the check over.
            scene.server.ReleaseHeld();
            // The checks below are partly about things that must not happen, so calls still
            // waiting in the queue have to run first.
            ASSERT_TRUE(PostedCallsDone());
            // The held and padded replies offer 9.0.0, newer than 3.1.5, so taking one of them as
            // good would open the window.
            EXPECT_FALSE(UpdateWindow::Exists());
            // The constructor argument decides whether the user hears of the failure. At start-up
            // the same failure shows no box.
            if (asked) {
                ASSERT_EQ(ui.CountOf("message"), 1);
                EXPECT_EQ(ui.messages[0].message, "Brevant Studio could not check for updates.");
                EXPECT_EQ(ui.messages[0].explanation,
                          QString("The update server could not be reached. ") + c.reason);
            } else {
                EXPECT_EQ(ui.CountOf("message"), 0);
            }
            bool logged = false;
            for (const auto &line : log.lines)
                logged = logged || line.text.contains("Version Checker Error = ");
            // Checked in both passes: the log line does not depend on who asked.
            EXPECT_TRUE(logged);
        }
    }
}

// Unlike a server that cannot be reached, a reply that arrives but cannot be read is reported to
// the user even by a quiet check.
TEST(VersionChecker, MalformedReplyGivesTheBoxEvenInQuietMode)
{
    UpdateScene scene;
    // The one known key has an empty value and the other three are absent; either would be enough
    // for the box.
    scene.server.Set("/_update/qvs2.version", HttpFixture::Reply::Body("\x01\x02garbage\nbetaURL=\n"));
    new VersionChecker(false);
    auto &ui = ScriptedUi::Instance();
    // Waits for both, as the box may come before the check has freed itself, and the scene should
    // not end with a check in flight.
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && VersionChecker::InFlight() == 0; }));
    EXPECT_FALSE(UpdateWindow::Exists());
}
