#include "PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

std::unique_ptr<QTemporaryDir> UsePrivateFolders()
{
    std::unique_ptr<QTemporaryDir> made;
    QString base = qEnvironmentVariable("BREVANT_TEST_PRIVATE_DIR");
    // A test program a test starts makes its own, inside this one's temporary folder.
    qunsetenv("BREVANT_TEST_PRIVATE_DIR");
    if (base.isEmpty()) {
        made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brevant-tests-XXXXXX"));
        if (!made->isValid()) {
            std::fprintf(stderr, "No private folder for the tests: %s\n", qPrintable(made->errorString()));
            std::exit(2);
        }
        base = made->path();
    } else {
        QDir(base).removeRecursively();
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
