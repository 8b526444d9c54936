/*
 * Checks how a request's end is sorted into an answer, a refusal, a transport failure or a request
 * not sent, and which sentence the user then gets. One table drives FromCode over single codes and
 * checks kind, message, code and page together. The plain tests then hold the named makers to the
 * same results, and check the wording for a change left unanswered and the questions asked about a
 * code. Nothing here opens a connection: each outcome is built in place, so the tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"
#include "device/TransportCodes.h"

namespace {

using OutcomeKind = RequestOutcome::Kind;

// One row of the table: the code handed to FromCode, and the kind and exact sentence expected
// back. The name also becomes part of the test's own name, so it must be unique in the table and
// hold only letters, digits and underscores.
struct CodeCase {
    const char *name;
    qint64 code;
    OutcomeKind kind;
    const char *message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CodeCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const CodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class OutcomeFromCode : public testing::TestWithParam<CodeCase> {};

TEST_P(OutcomeFromCode, SortsTheCodeAndKeepsItForMessages)
{
    const CodeCase &c = GetParam();
    // Every code is given the same page, even those whose outcome must not keep one, so that the
    // last check can tell a dropped page from one that was never there.
    const RequestOutcome outcome = RequestOutcome::FromCode("page", c.code);
    EXPECT_EQ(outcome.kind(), c.kind);
    EXPECT_EQ(outcome.ok(), c.kind == OutcomeKind::Answered);
    // Callers that still word messages from the integer get the very code they were handed.
    EXPECT_EQ(outcome.legacyCode(), c.code);
    // The whole sentence is compared, so rewording a message means changing its row too. An answer
    // has nothing to explain, and its message is empty.
    EXPECT_EQ(outcome.message(), QString::fromUtf8(c.message));
    // Only the device's pages travel: an answer's data, a refusal's page for the log.
    const bool hasPage = c.kind == OutcomeKind::Answered || c.kind == OutcomeKind::Refused;
    EXPECT_EQ(outcome.page(), hasPage ? QByteArray("page") : QByteArray());
}

// The kind follows the code itself, not the header that names it: Unauthorized comes from
// TransportCodes yet is a refusal, and PoolBusy from DeviceCodes yet is a transport failure, while
// the other DeviceCodes rows bar NotFound are not sent. Among plain numbers, 0 is an answer, 100 a
// network error, and 302, 500 and 502 are refusals.
INSTANTIATE_TEST_SUITE_P(
    Codes, OutcomeFromCode,
    testing::Values(
        CodeCase{"answer", 0, OutcomeKind::Answered, ""},
        CodeCase{"not_found", DeviceCodes::NotFound, OutcomeKind::Refused, "It was not found (error 404)."},
        CodeCase{"unauthorized", TransportCodes::Unauthorized, OutcomeKind::Refused, "The device did not accept the password."},
        CodeCase{"server_error", 500, OutcomeKind::Refused, "An internal error occurred on the device."},
        CodeCase{"unexplained_server_status", 502, OutcomeKind::Refused,
                 "The device could not carry out the request (error 502)."},
        CodeCase{"redirect_status", 302, OutcomeKind::Refused, "The device answered with error 302."},
        CodeCase{"timed_out", TransportCodes::TimedOut, OutcomeKind::TransportFailed, "The device did not answer in time."},
        CodeCase{"lost_connection", TransportCodes::LostConnection, OutcomeKind::TransportFailed,
                 "The connection to the device was lost."},
        CodeCase{"lowest_socket_code", 100, OutcomeKind::TransportFailed, "A network error occurred (code 100)."},
        CodeCase{"malformed_reply", TransportCodes::MalformedReply, OutcomeKind::TransportFailed,
                 "The device's answer could not be understood."},
        CodeCase{"local_file_unreadable", TransportCodes::LocalFileUnreadable, OutcomeKind::TransportFailed,
                 "The file on this computer could not be read."},
        CodeCase{"pool_busy_part_way", DeviceCodes::PoolBusy, OutcomeKind::TransportFailed,
                 "Every connection to the device was busy, so the request stopped part way."},
        CodeCase{"not_started", DeviceCodes::NotStarted, OutcomeKind::NotSent,
                 "The request could not be started, so it was not sent."},
        CodeCase{"offline_no_device", DeviceCodes::NoDevice, OutcomeKind::NotSent, "An offline project has no device to ask."},
        CodeCase{"show_folder_gone", DeviceCodes::ShowFolderGone, OutcomeKind::NotSent,
                 "The show's folder has been renamed, moved or deleted."},
        CodeCase{"password_not_given", DeviceCodes::PasswordNotGiven, OutcomeKind::NotSent,
                 "The device asked for a password and none was given."},
        CodeCase{"local_file_missing", DeviceCodes::LocalFileMissing, OutcomeKind::NotSent,
                 "The file on this computer was not found."},
        CodeCase{"no_connection_in_time", DeviceCodes::NoConnectionInTime, OutcomeKind::NotSent,
                 "The device was busy with earlier requests until its time was up, so it was not sent."}),
    [](const testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

TEST(RequestOutcome, MadeDirectlyMatchesTheSameOutcomeFromItsCode)
{
    EXPECT_EQ(RequestOutcome::Answer("x"), RequestOutcome::FromCode("x", 0));
    // The makers take the code first and the page second, FromCode the other way round.
    EXPECT_EQ(RequestOutcome::Refusal(403, "no"), RequestOutcome::FromCode("no", 403));
    EXPECT_EQ(RequestOutcome::TransportFailure(110), RequestOutcome::FromCode({}, 110));
    // Without a code, NotSent stands for NotStarted.
    EXPECT_EQ(RequestOutcome::NotSent(), RequestOutcome::FromCode({}, DeviceCodes::NotStarted));
    EXPECT_EQ(RequestOutcome::NotSent(DeviceCodes::NoDevice), RequestOutcome::FromCode({}, DeviceCodes::NoDevice));
    // Equality takes in the page as well as kind and code; otherwise the comparisons above would
    // prove less than they seem to.
    EXPECT_NE(RequestOutcome::Answer("x"), RequestOutcome::Answer("y"));
}

// A change whose request went out and brought no whole answer may have been made: its sentence says
// so. One refused, or never sent (110 included, for a device on no network of this computer), was not.
TEST(RequestOutcome, OnlyAChangeLeftUnansweredIsToldAsPerhapsMade)
{
    const QString notDone = QStringLiteral("The command could not be sent to \"Stage\".");
    // The three parts fill the sentence below in this order: what was asked, what may have been
    // done to it, and who did not answer, with the quotation marks already in the name.
    const UnsureChange unsure{QStringLiteral("The command"), QStringLiteral("carried out"),
                              QStringLiteral("\"Stage\"")};
    const QString perhaps =
        QStringLiteral("The command may or may not have been carried out: no answer came from \"Stage\".");
    // TimedOut and LostConnection each appear twice, as a transport failure and as not sent,
    // because the code alone cannot decide the sentence. An unreadable local file is a transport
    // failure too, yet it counts as not done.
    const struct {
        const char *name;
        RequestOutcome outcome;
        QString told;
    } cases[] = {
        {"timed out", RequestOutcome::TransportFailure(TransportCodes::TimedOut), perhaps},
        {"connection lost", RequestOutcome::TransportFailure(TransportCodes::LostConnection), perhaps},
        {"refused", RequestOutcome::Refusal(500, "Internal error"), notDone},
        {"forbidden", RequestOutcome::Refusal(403), notDone},
        {"unreachable, never sent", RequestOutcome::NotSent(TransportCodes::TimedOut), notDone},
        {"refused connection, never sent", RequestOutcome::NotSent(TransportCodes::LostConnection), notDone},
        {"no free connection", RequestOutcome::NotSent(), notDone},
        {"no free connection in its time", RequestOutcome::NotSent(DeviceCodes::NoConnectionInTime), notDone},
        {"local file unreadable", RequestOutcome::TransportFailure(TransportCodes::LocalFileUnreadable), notDone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChangeFailureText(c.outcome, notDone, unsure), c.told);
        // Ties the flag to the wording: unanswered() must hold for exactly those rows told as
        // perhaps made.
        EXPECT_EQ(c.outcome.unanswered(), c.told == perhaps);
    }
    // Without words of its own, the sentence speaks of a command and the device.
    EXPECT_EQ(ChangeFailureText(RequestOutcome::TransportFailure(TransportCodes::TimedOut), notDone),
              "The command may or may not have been carried out: no answer came from the device.");
}

// A code is asked about with its kind: the same number as a refusal, a transport's failure or a
// reason for not sending is another outcome.
TEST(RequestOutcome, EachQuestionAboutACodeHoldsForItsOwnKindOnly)
{
    // Each flag is the answer expected from one question below, in the same order. A row with the
    // right number under the wrong kind, such as 404 as a transport failure, must answer no to all
    // three.
    const struct {
        const char *name;
        RequestOutcome outcome;
        bool refused404, notSentGone, lostInTransport;
    } cases[] = {
        {"refused 404", RequestOutcome::Refusal(DeviceCodes::NotFound), true, false, false},
        {"refused 500", RequestOutcome::Refusal(500), false, false, false},
        {"show folder gone", RequestOutcome::NotSent(DeviceCodes::ShowFolderGone), false, true, false},
        {"not sent, no device", RequestOutcome::NotSent(DeviceCodes::NoDevice), false, false, false},
        {"connection lost", RequestOutcome::TransportFailure(TransportCodes::LostConnection), false, false, true},
        {"connection refused, never sent", RequestOutcome::NotSent(TransportCodes::LostConnection), false, false,
         false},
        {"404 as a transport's code", RequestOutcome::TransportFailure(DeviceCodes::NotFound), false, false, false},
        {"answered", RequestOutcome::Answer("404"), false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.outcome.refusedWith(DeviceCodes::NotFound), c.refused404);
        EXPECT_EQ(c.outcome.notSentFor(DeviceCodes::ShowFolderGone), c.notSentGone);
        EXPECT_EQ(c.outcome.failedInTransportWith(TransportCodes::LostConnection), c.lostInTransport);
    }
}

TEST(RequestOutcome, AnEmptyAnswerIsAnAnswer)
{
    // A default-made outcome counts as a success with code 0, so code that must report a failure
    // has to set one explicitly.
    const RequestOutcome outcome;
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.legacyCode(), 0);
    EXPECT_TRUE(outcome.message().isEmpty());
}

} // namespace
