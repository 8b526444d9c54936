#include "PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <cstdio>
#include <cstdlib>

namespace {

// CTest's folder holds one folder per run. Two runs of one build tree may go side by side: each
// holds a lock for as long as it lives, and only the folders of runs that have ended are emptied.
QString RunFolderUnder(const QString &entry, std::unique_ptr<QLockFile> &lock)
{
    QDir runs(entry);
    if (!runs.mkpath(QStringLiteral(".")))
        return {};
    for (const QString &name : runs.entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QLockFile ended(runs.filePath(name + QStringLiteral(".lock")));
        if (!ended.tryLock(0))
            continue;
        QDir(runs.filePath(name)).removeRecursively();
        ended.unlock();
    }
    // What an older build left directly in the entry's folder.
    for (const QString &name : {QStringLiteral("home"), QStringLiteral("tmp"), QStringLiteral("runtime")})
        QDir(runs.filePath(name)).removeRecursively();

    QTemporaryDir run(runs.filePath(QStringLiteral("run-XXXXXX")));
    if (!run.isValid())
        return {};
    run.setAutoRemove(false);
    lock = std::make_unique<QLockFile>(run.path() + QStringLiteral(".lock"));
    if (!lock->tryLock(0))
        return {};
    return run.path();
}

} // namespace

std::unique_ptr<QTemporaryDir> UsePrivateFolders()
{
    // Held until the program ends: while it is, no other run empties this run's folder.
    static std::unique_ptr<QLockFile> runLock;
    std::unique_ptr<QTemporaryDir> made;
    const QString entry = qEnvironmentVariable("BREVANT_TEST_PRIVATE_DIR");
    // A test program a test starts makes its own, inside this one's temporary folder.
    qunsetenv("BREVANT_TEST_PRIVATE_DIR");
    QString base;
    if (entry.isEmpty()) {
        made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brevant-tests-XXXXXX"));
        if (!made->isValid()) {
            std::fprintf(stderr, "No private folder for the tests: %s\n", qPrintable(made->errorString()));
            std::exit(2);
        }
        base = made->path();
    } else {
        base = RunFolderUnder(entry, runLock);
        if (base.isEmpty()) {
            std::fprintf(stderr, "Cannot make a private folder for this run under %s\n", qPrintable(entry));
            std::exit(2);
        }
    }
    const QString home = base + QStringLiteral("/home");
    const QString temp = base + QStringLiteral("/tmp");
    const QString runtime = base + QStringLiteral("/runtime");
    if (!QDir().mkpath(home) || !QDir().mkpath(temp) || !QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        std::fprintf(stderr, "Cannot make the tests' private folders under %s\n", qPrintable(base));
        std::exit(2);
    }
    qputenv("HOME", home.toLocal8Bit());
    qputenv("TMPDIR", temp.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    return made;
}
