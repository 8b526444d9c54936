#include "panels/QVConfigEditorPanel.h"

#include <QCloseEvent>
#include <QPointer>
#include <utility>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "model/LibConfig.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/ListRetry.h"
#include "panels/ObjectStore.h"
#include "panels/PageHost.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {
// Where a failure message stands: over the host when it is a window, else over the page.
QObject *NoticeContext(QObject *window, QObject *page)
{
    return window ? window : page;
}

const QString kShowConfig = QStringLiteral("/show.cfg");

std::shared_ptr<LibConfig::Config> TreeFrom(const QByteArray &text)
{
    auto tree = std::make_shared<LibConfig::Config>();
    tree->AddDataToConfig(text);
    return tree;
}
} // namespace

QVConfigEditorPanel::QVConfigEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    // A load that failed is asked again once the device answers; never over edits, nor beside a
    // load on its way (showing the page again loads it too).
    mLoadRetry = new ListRetry(
        [this] {
            if (mLoadsUnderWay == 0 && !touched())
                Load(true);
        },
        this);
    mLoadRetry->deviceStatus = [this] { return deviceStatus(); };
    // A device back after it stopped answering may hold another card: read again, unless the user
    // has edits to apply.
    mLoadRetry->returned = [this] {
        if (mLoadsUnderWay == 0 && !HasPendingEdits())
            Load(false);
    };
}

QVConfigEditorPanel::~QVConfigEditorPanel() = default;

void QVConfigEditorPanel::Event_PanelDidBecomeActive()
{
    LoadConfig();
    emit PanelDidBecomeActive();
}

void QVConfigEditorPanel::Event_PanelWillBecomeInactive()
{
    StorePendingEdits();
}

void QVConfigEditorPanel::LoadConfig()
{
    Load(false);
}

void QVConfigEditorPanel::Load(bool again)
{
    if (ShowFileRequests *files = showFiles()) {
        auto *reply = RequestReply::ForObject(this, QStringLiteral("the load of the settings file %1").arg(path));
        reply->objectArrived = [this](const QVariant &data) {
            --mLoadsUnderWay;
            mLoadRetry->Settled();
            FileArrived(data);
        };
        reply->failed = [this, again](const RequestOutcome &outcome, const QString &filePath) {
            --mLoadsUnderWay;
            mLoadAgain = again;
            FileNotRead(outcome, filePath);
            mLoadAgain = false;
        };
        ++mLoadsUnderWay;
        files->RequestLoadFile(path, reply);
        return;
    }
    // Nothing was asked for: the fields keep what they show.
    DeferredNotice::TellFailure(this, QStringLiteral("The settings file \"%1\" could not be read.").arg(path),
                                RequestOutcome::NotSent(DeviceCodes::DeviceGone));
}

void QVConfigEditorPanel::FileArrived(const QVariant &data)
{
    if (mClosed) {
        qCInfo(lcUi) << "dropped the reply for" << path << "of a closed panel";
        return;
    }
    const QByteArray text = data.toByteArray();
    mReadMissing = false;
    mLoadRetry->Follow();
    if (std::exchange(mReadUnderEdits, false) && touched()) {
        configBackup = TreeFrom(text);
        FileTakenUnderEdits();
        return;
    }
    config = TreeFrom(text);
    mReadError = config->readError();
    if (!mReadError.isEmpty())
        qCWarning(lcUi) << "the settings file" << path << "was not read completely:" << mReadError;
    configBackup = TreeFrom(text);
    CopyToFields({}, false);
}

void QVConfigEditorPanel::ApplyChanges()
{
    if (!config || !touched())
        return;
    if (!mReadError.isEmpty()) {
        // Writing back a tree read only up to an error would cut the file short.
        platform::Ui::Current().Message(this,
            QStringLiteral("The changes could not be applied."),
            QStringLiteral("The settings file \"%1\" could not be read completely (%2), so storing it would lose "
                           "every setting after that point.")
                .arg(path, mReadError));
        return;
    }
    const auto window = hostFace<ShowConfiguration>();
    const std::shared_ptr<LibConfig::Config> beforeFields = config->Clone();
    mRefusals.clear();
    CopyFromFields({});
    if (mRefusals.any()) {
        // A file without the refused values would lose them without a word: none of the edits go.
        *config = *beforeFields;
        touched(true);
        ConfigRefusal::Tell(NoticeContext(windowObject(), this), path, mRefusals.paths());
        mRefusals.clear();
        return;
    }
    if (auto *delegate = dynamic_cast<ApplyRevertDelegate *>(this))
        delegate->DoApply();
    const QByteArray text = config->StringValue(0);
    const bool isShowConfig = path == kShowConfig;
    const qint64 generation = ++mStoreGeneration;
    const std::shared_ptr<LibConfig::Config> backup = configBackup;
    // What the window held before it was told of this store, and the tree it was given: a failure
    // puts the window back, unless another store has given it a newer tree since.
    struct WindowTrees {
        std::shared_ptr<LibConfig::Config> before;
        std::weak_ptr<LibConfig::Config> given;
    };
    auto windowTrees = std::make_shared<WindowTrees>();

    auto *store = new ObjectStore(showFiles(), QStringLiteral("The settings file \"%1\"").arg(path), this);
    if (isShowConfig) {
        store->ReloadWith(deviceCommands(), QStringLiteral("LOAD CONFIG"));
        store->followUpOnFailure = [window, windowTrees](const RequestOutcome &) {
            QVShowConfig *shown = window ? window->config() : nullptr;
            if (!shown || !shown->config || shown->config != windowTrees->given.lock() || !windowTrees->before)
                return;
            window->UpdateShowConfig(windowTrees->before->StringValue(0));
        };
    }
    store->failed = [this, generation, backup](const RequestOutcome &outcome) {
        StoreFailed(generation, backup, outcome);
    };
    // Stored, the file is there: a later store replaces it.
    store->stored = [this] { mReadMissing = false; };
    store->ReadBackWith(deviceStatus());
    store->readBack = [this, generation, text, window](const ObjectStore::ReadBack &held) {
        TakeReadBack(generation, text, held);
        // The window's configuration follows what the device took.
        if (held.landed && path == kShowConfig && window && generation == mStoreGeneration)
            window->UpdateShowConfig(text);
    };
    // A store that fails marks the edits again (StoreFailed). A file read as missing is a new one,
    // looked for first: one another client stored since is kept.
    store->StoreFile(path, text, mReadMissing ? ObjectStore::Taken::Refuse : ObjectStore::Taken::Replace);
    configBackup = TreeFrom(text);
    touched(false);
    if (isShowConfig && window) {
        QVShowConfig *shown = window->config();
        windowTrees->before = shown ? shown->config : nullptr;
        window->UpdateShowConfig(text);
        if (shown)
            windowTrees->given = shown->config;
    }
}

void QVConfigEditorPanel::closeEvent(QCloseEvent *event)
{
    mClosed = true;
    QVEditorPanel::closeEvent(event);
}

void QVConfigEditorPanel::RevertConfig()
{
    config = std::make_shared<LibConfig::Config>();
    if (configBackup)
        config->AddDataToConfig(configBackup->StringValue(0));
    if (auto *delegate = dynamic_cast<ApplyRevertDelegate *>(this))
        delegate->DoRevert();
    touched(false);
    CopyToFields({}, false);
}

void QVConfigEditorPanel::FileNotRead(const RequestOutcome &outcome, const QString &filePath)
{
    mReadUnderEdits = false;
    // A failed load changes nothing: the trees keep what they held.
    if (mClosed || outcome.refusedWith(DeviceCodes::NotFound)) {
        // A show without the file yet is no failure to tell.
        qCInfo(lcUi) << "the settings file" << filePath << "was not read: error" << outcome.code();
        if (!mClosed)
            mReadMissing = true;
        return;
    }
    const QString failure = QStringLiteral("The settings file \"%1\" could not be read.").arg(path);
    // Read again on the device's return, after the user was told: failing again, it is only logged.
    if (mLoadAgain)
        qCWarning(lcUi).noquote() << failure << "Read again:" << DescribeOutcome(outcome);
    else
        DeferredNotice::TellFailure(NoticeContext(windowObject(), this), failure, outcome);
    mLoadRetry->Failed(mLoadAgain);
}

void QVConfigEditorPanel::TakeReadBack(qint64 generation, const QByteArray &sent, const ObjectStore::ReadBack &held)
{
    // A later store has moved the file on: what it brings decides.
    if (mClosed || generation != mStoreGeneration)
        return;
    if (held.landed) {
        mReadMissing = false;
        configBackup = TreeFrom(sent);
        if (config && config->StringValue(0) == sent)
            touched(false);
        return;
    }
    // Not what was sent: Revert goes back to what the device holds.
    if (held.found)
        configBackup = TreeFrom(held.bytes);
}

void QVConfigEditorPanel::StoreFailed(qint64 generation, const std::shared_ptr<LibConfig::Config> &backup,
                                      const RequestOutcome &outcome)
{
    touched(true);
    // Revert goes back to what the device still holds, unless a later store has moved it on.
    if (generation != mStoreGeneration)
        return;
    configBackup = backup ? TreeFrom(backup->StringValue(0)) : nullptr;
    // Another client stored the file since the page read none: it is read, and the edits go over it.
    if (ObjectStore::FoundFileThere(outcome) && !mClosed) {
        mReadUnderEdits = true;
        Load(false);
    }
}

void QVConfigEditorPanel::FileTakenUnderEdits()
{
    touched(true);
}
