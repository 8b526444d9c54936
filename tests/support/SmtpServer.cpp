/*
 * Starts a Python mail server as a child process and follows it through the lines it prints: PORT
 * once at the start, then MAIL and HELD. The constructor blocks until the port is known, and later
 * queries first drain the pipe into mOutput and then search all of it. Commands go the other way,
 * through the child's standard input.
 */
#include "SmtpServer.h"
#include "SystemPython.h"

#include <QDeadlineTimer>
#include <QFile>

#ifndef BREVANT_TESTS_DIR
#define BREVANT_TESTS_DIR ""
#endif

SmtpServer::SmtpServer(const Options &options)
{
    // The environment variable takes precedence over the path compiled in.
    QString source = qEnvironmentVariable("BREVANT_SOURCE_DIR");
    const QString script = source.isEmpty() ? QStringLiteral(BREVANT_TESTS_DIR "/support/smtp_server.py")
                                            : source + QStringLiteral("/tests/support/smtp_server.py");
    QStringList arguments = {QStringLiteral("-W"), QStringLiteral("ignore"), script, QStringLiteral("--folder"),
                             mFolder.path()};
    if (!options.user.isEmpty())
        arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    for (const QString &mechanism : options.excludeMechanisms)
        arguments << QStringLiteral("--exclude-mechanism") << mechanism;
    if (!options.rejectRecipient.isEmpty())
        arguments << QStringLiteral("--reject-rcpt") << options.rejectRecipient;
    if (options.holdData)
        arguments << QStringLiteral("--hold-data");
    // Errors go straight to the test's own error output, which keeps mOutput to the lines parsed
    // here.
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mProcess.start(SystemPython(), arguments);
    // Returning early leaves mPort at 0, which is how Started() reports failure; running out of
    // time below ends the same way.
    if (!mProcess.waitForStarted(10000))
        return;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && mProcess.state() == QProcess::Running) {
        mProcess.waitForReadyRead(100);
        mOutput += mProcess.readAllStandardOutput();
        const qsizetype at = mOutput.indexOf("PORT ");
        const qsizetype end = mOutput.indexOf('\n', at);
        // The newline is required so that a half-read port is not parsed. For "PORT 2525\n", at is
        // 0 and end is 9, so mid(5, 4) gives "2525".
        if (at >= 0 && end > at) {
            mPort = mOutput.mid(at + 5, end - at - 5).trimmed().toInt();
            // Whatever arrived after the port line stays for Messages() and HeldData().
            mOutput.remove(0, end + 1);
            break;
        }
    }
}

SmtpServer::~SmtpServer()
{
    if (mProcess.state() == QProcess::Running) {
        // Ending the input comes first, and the kill only if the process outlasts five seconds. It
        // is waited for here, before mFolder, which it was given, is removed.
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(5000)) {
            mProcess.kill();
            mProcess.waitForFinished(2000);
        }
    }
}

QList<SmtpServer::Received> SmtpServer::Messages()
{
    ReadOutput();
    QList<Received> messages;
    // mOutput is not consumed, so each call returns the full list again, from the first message
    // on.
    for (const QByteArray &line : mOutput.split('\n')) {
        if (!line.startsWith("MAIL "))
            continue;
        // The second field is the mechanism and the last one the file holding the message, as in
        // "MAIL PLAIN /tmp/a/1".
        const QList<QByteArray> fields = line.trimmed().split(' ');
        QFile file(QString::fromUtf8(fields.last()));
        Received received;
        received.mechanism = QString::fromUtf8(fields.value(1));
        // A file that cannot be opened still yields an entry, with empty bytes.
        if (file.open(QIODevice::ReadOnly))
            received.bytes = file.readAll();
        messages.append(received);
    }
    return messages;
}

int SmtpServer::HeldData()
{
    ReadOutput();
    // A running total: lines already counted stay in mOutput, also after a release.
    return int(mOutput.count("HELD\n"));
}

void SmtpServer::ReleaseData()
{
    mProcess.write("release\n");
    // Pushes the command out now, since the caller may not return to an event loop.
    mProcess.waitForBytesWritten(5000);
}

void SmtpServer::ReadOutput()
{
    // The server writes its line before it answers the client, but the line may still wait in the
    // pipe when no event loop has run since: take what is there without blocking.
    while (mProcess.waitForReadyRead(0)) {
    }
    mOutput += mProcess.readAllStandardOutput();
}
