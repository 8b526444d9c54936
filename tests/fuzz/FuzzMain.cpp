// libFuzzer's side of one fuzz target: the body is the entry named BREVANT_FUZZ_TARGET.
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <cstdio>
#include <cstdlib>

#include "FuzzEntries.h"
#include "platform/Ui.h"

namespace {

// Ties libFuzzer to a single named entry. LLVMFuzzerInitialize runs once, before any input: it
// checks the network, looks the entry up, installs the silent dialogs and may write seeds.
// LLVMFuzzerTestOneInput then hands each input to gEntry without a null check, which holds because
// a failed lookup ends the process first.
const FuzzEntries::Entry *gEntry = nullptr;

// Every dialog is dismissed at once: nobody is there to answer it, and a modal one would stall the run.
class DismissingUi : public platform::Ui {
public:
    platform::MessageAnswer RunMessage(const platform::MessageDialog &dialog, QWidget *) override
    {
        // A dialog without cancel text has only its action to answer with; any other is cancelled,
        // so the question is declined.
        return dialog.cancelText.isEmpty() ? platform::MessageAnswer::Action : platform::MessageAnswer::Cancel;
    }
    void Beep() override {}
    QString ChooseOpenFile(QWidget *, const QString &, const QString &, const QString &, const QString & = {}) override
    {
        return {};
    }
    QString ChooseSaveFile(QWidget *, const QString &, const QString &, const QString &, const QString & = {}) override
    {
        return {};
    }
    QString ChooseFolder(QWidget *, const QString &, const QString &,
                         platform::FolderChoice = platform::FolderChoice::Existing) override
    {
        return {};
    }
    std::optional<QColor> ChooseColor(QWidget *, const QColor &, const QString &) override { return std::nullopt; }
    int PopupMenu(const QStringList &, const QPoint &) override { return -1; }
    bool StartBrowser(const QUrl &) override { return true; }
    Qt::KeyboardModifiers AsyncModifiers() override { return Qt::NoModifier; }
};

bool OnlyLoopbackIsUp()
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        // One interface that is up and not loopback is enough to fail; an Ethernet port that is
        // down passes.
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!OnlyLoopbackIsUp()) {
        std::fprintf(stderr, "Refusing to run: a network interface other than loopback is up; use tools/fuzz.sh.\n");
        std::exit(2);
    }
    gEntry = FuzzEntries::Find(BREVANT_FUZZ_TARGET);
    if (!gEntry) {
        std::fprintf(stderr, "No fuzz entry named %s\n", BREVANT_FUZZ_TARGET);
        std::exit(2);
    }
    FuzzEntries::EnsureApplication();
    // Static because Install receives its address and inputs run after this function has returned.
    static DismissingUi ui;
    platform::Ui::Install(&ui);

    // tools/fuzz.sh asks for the built-in seeds in the run's corpus folder.
    const QString seedDir = qEnvironmentVariable("BREVANT_FUZZ_SEED_DIR");
    if (!seedDir.isEmpty()) {
        // QFile::open does not create missing folders.
        QDir().mkpath(seedDir);
        const QList<QByteArray> seeds = gEntry->seeds();
        for (qsizetype i = 0; i < seeds.size(); ++i) {
            // Names follow the index, seed-0, seed-1 and so on, so a repeated run overwrites its
            // seeds instead of piling up copies.
            QFile file(QDir(seedDir).filePath(QStringLiteral("seed-%1").arg(i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(seeds[i]);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Input that an entry merely rejects still returns true, as TimeReply does for an invalid
    // reply; false means a broken property, and the abort makes libFuzzer report and keep the
    // input.
    if (!gEntry->run(data, size)) {
        std::fprintf(stderr, "fuzz target %s: a property of the reader was broken by this input\n", gEntry->name);
        std::abort();
    }
    return 0;
}
