// The Apache server a test starts goes with the test program, however that ends: one killed leaves
// no server running behind it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

#include "AtScopeExit.h"
#include "TestChild.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"

namespace {

constexpr const char *kChild = "BREVANT_WEBDAV_SERVER_CHILD";

// The processes whose command line names file: Apache's main process and the children it made. A
// process that has ended and waits to be reaped names nothing.
QList<qint64> ProcessesNaming(const QByteArray &file)
{
    QList<qint64> found;
    const QString processes = QStringLiteral("/proc/");
    const QStringList entries = QDir(processes).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile commandLine(processes + entry + QStringLiteral("/cmdline"));
        if (number && commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(file))
            found << pid;
    }
    return found;
}

TEST(WebDAVServerProcess, ATestProgramKilledLeavesNoServerRunning)
{
    if (qEnvironmentVariableIsSet(kChild)) {
        // The test program killed: it starts a server, says which, and waits until it is killed.
        WebDAVServer server;
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        std::printf("server %lld %s\n", server.ProcessId(), qPrintable(server.Folder()));
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return;
    }
    QProcess child;
    ASSERT_TRUE(StartTestInAChild(child, kChild));
    QByteArray told, output;
    ASSERT_TRUE(waitUntil([&] {
        while (told.isEmpty() && child.canReadLine()) {
            const QByteArray line = child.readLine();
            output += line;
            if (line.startsWith("server "))
                told = line.trimmed();
        }
        return !told.isEmpty() || child.state() == QProcess::NotRunning;
    }, 60000)) << output.constData();
    ASSERT_FALSE(told.isEmpty()) << output.constData() << child.readAll().constData();
    const QList<QByteArray> parts = told.split(' ');
    ASSERT_EQ(parts.size(), 3) << told.constData();
    // The child's own folder: nobody is left to remove it.
    const AtScopeExit removeFolder([folder = QString::fromUtf8(parts[2])] { QDir(folder).removeRecursively(); });
    const qint64 server = parts[1].toLongLong();
    const QByteArray configuration = parts[2] + "/httpd.conf";
    // What a failure of the test leaves goes with it.
    const AtScopeExit stopLeft([&configuration] {
        for (const qint64 pid : ProcessesNaming(configuration))
            ::kill(pid_t(pid), SIGKILL);
    });
    ASSERT_TRUE(ProcessesNaming(configuration).contains(server)) << "the server runs while the test program does";

    ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(waitUntil([&] { return ProcessesNaming(configuration).isEmpty(); }, 15000))
        << "left running: " << QByteArray::number(ProcessesNaming(configuration).size()).constData()
        << " processes of the server " << server;
}

} // namespace
