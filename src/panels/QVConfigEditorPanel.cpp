#include "panels/QVConfigEditorPanel.h"

#include <QCloseEvent>
#include <QPointer>
#include <utility>

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/DeviceStatus.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/StoreOverCard.h"
#include "model/ConfigEdits.h"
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

// The file as the user is told of it: its name inside the show, without the leading "/".
QString FileInTheShow(const QString &path)
{
    return path.startsWith(u'/') ? path.mid(1) : path;
}

std::shared_ptr<LibConfig::Config> TreeFrom(const QByteArray &text)
{
    auto tree = std::make_shared<LibConfig::Config>();
    tree->AddDataToConfig(text);
    return tree;
}

std::shared_ptr<LibConfig::Config> CopyOf(const std::shared_ptr<LibConfig::Config> &tree)
{
    return tree ? tree->Clone() : std::make_shared<LibConfig::Config>();
}

// A settings file's part of the rule over the card: found and asRead, the file as the page read
// it; whole when libconfig reads all of it. A file gone since has the edits laid over nothing.
StoreOverCard::Kind SettingsFile(bool found, const QByteArray &asRead)
{
    StoreOverCard::Kind kind;
    kind.asRead = [found, asRead](bool there, const QByteArray &held) {
        return there == found && (!there || held == asRead);
    };
    kind.notWhole = [found, asRead](const QByteArray &held) {
        return found && held == asRead ? QString() : TreeFrom(held)->readError();
    };
    kind.goneLaid = true;
    return kind;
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
    // A device back after it stopped answering may hold another card: read again, edits and all, which
    // go over what it holds.
    mLoadRetry->returned = [this] {
        if (mLoadsUnderWay == 0)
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
    DeferredNotice::TellFailure(this, Named() + QStringLiteral(" could not be read."),
                                RequestOutcome::NotSent(DeviceCodes::DeviceGone));
}

QString QVConfigEditorPanel::Named() const
{
    if (settingsName.isEmpty())
        return QStringLiteral("The settings file \"%1\"").arg(FileInTheShow(path));
    const QString show = ShowName();
    if (show.isEmpty())
        return QStringLiteral("The ") + settingsName;
    return QStringLiteral("The %1 of \"%2\"").arg(settingsName, show);
}

QString QVConfigEditorPanel::ShowName() const
{
    return showFiles() ? StringExtensions::PathLeaf(showFiles()->showPath()) : QString();
}

void QVConfigEditorPanel::FillFields(bool)
{
    CopyToFields({}, false);
}

std::shared_ptr<LibConfig::Config> QVConfigEditorPanel::WrittenNow()
{
    if (!config)
        return std::make_shared<LibConfig::Config>();
    const std::shared_ptr<LibConfig::Config> shown = config;
    const ConfigRefusal::Refusals refusals = mRefusals;
    config = shown->Clone();
    mComparing = true;
    CopyFromFields({});
    mComparing = false;
    std::shared_ptr<LibConfig::Config> written = config;
    config = shown;
    mRefusals = refusals;
    return written;
}

void QVConfigEditorPanel::FieldsShown()
{
    if (!config || !mAsRead)
        return;
    const std::shared_ptr<LibConfig::Config> written = WrittenNow();
    if (!touched() || !mAsRead->written) {
        mAsRead->written = written;
        return;
    }
    // Shown over edits (a sub-panel of a page whose others edit the tree): only what the new fields
    // write of their own, where the tree holds no edit of theirs, joins what the page wrote as read.
    ConfigEdits::LayOver(*mAsRead->written, *config, *written, path);
}

void QVConfigEditorPanel::FileArrived(const QVariant &data)
{
    if (mClosed) {
        qCInfo(lcUi) << "dropped the reply for" << path << "of a closed panel";
        return;
    }
    const QByteArray text = data.toByteArray();
    mLoadRetry->Follow();
    // Edits are never replaced by a read: they go over what it brought, also where the page read the
    // file only in part before.
    if (touched() && config && mAsRead && mAsRead->written) {
        LayEditsOver(text);
        return;
    }
    config = TreeFrom(text);
    mReadError = config->readError();
    if (!mReadError.isEmpty())
        qCWarning(lcUi) << "the settings file" << path << "was not read completely:" << mReadError;
    configBackup = TreeFrom(text);
    mAsRead = AsRead{true, text, nullptr};
    FillFields(false);
    FieldsShown();
}

void QVConfigEditorPanel::LayEditsOver(const QByteArray &text)
{
    QString why;
    switch (StoreOverCard::Compare(SettingsFile(mAsRead->found, mAsRead->bytes), true, text, &why)) {
    case StoreOverCard::Found::AsRead: return;
    case StoreOverCard::Found::NotWhole:
        // Laid over a file cut short, the edits would store it so: they stay as they are, and a store
        // refuses the file in words.
        qCWarning(lcUi) << "the settings file" << path << "as the card holds it now was not read completely:"
                        << why << "- the edits stay as they are";
        return;
    case StoreOverCard::Found::Changed:
    case StoreOverCard::Found::Gone: break;
    }
    const std::shared_ptr<LibConfig::Config> fresh = TreeFrom(text);
    qCInfo(lcUi).noquote() << "the settings file" << path
                           << "changed on the card under edits: they are laid over what it holds now";
    const std::shared_ptr<LibConfig::Config> mine = WrittenNow();
    const std::shared_ptr<LibConfig::Config> asRead = CopyOf(mAsRead->found ? TreeFrom(mAsRead->bytes) : nullptr);
    auto laid = fresh->Clone();
    ConfigEdits::LayOver(*laid, *mAsRead->written, *mine, path, asRead.get());
    // What the page would write from the new file with nothing edited: the file with the page's own
    // way of writing what it read.
    auto written = fresh->Clone();
    ConfigEdits::LayOver(*written, *asRead, *mAsRead->written, path);
    config = laid;
    configBackup = TreeFrom(text);
    mReadError.clear();
    mAsRead = AsRead{true, text, written};
    FillFields(true);
    touched(laid->StringValue(0) != written->StringValue(0));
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
                .arg(FileInTheShow(path), mReadError));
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
    const QByteArray text = config->StringValue(0);
    // The page writes what it wrote from the file as read: the user changed nothing it stores.
    // A file the card lacks is made, though.
    if (mAsRead && mAsRead->found && mAsRead->written && text == mAsRead->written->StringValue(0)) {
        qCInfo(lcUi).noquote() << "the settings file" << path << "holds no change of the user's: nothing is stored";
        touched(false);
        return;
    }
    if (auto *delegate = dynamic_cast<ApplyRevertDelegate *>(this))
        delegate->DoApply();
    const bool isShowConfig = path == kShowConfig;
    const qint64 generation = ++mStoreGeneration;
    const std::shared_ptr<LibConfig::Config> backup = configBackup;
    const AsRead before = mAsRead.value_or(AsRead{});
    // What the window held before it was told of this store, and the tree it was given: a failure
    // puts the window back, unless another store has given it a newer tree since.
    struct WindowTrees {
        std::shared_ptr<LibConfig::Config> before;
        std::weak_ptr<LibConfig::Config> given;
    };
    auto windowTrees = std::make_shared<WindowTrees>();
    // The file the store laid the edits over another's with, once known.
    auto laidText = std::make_shared<std::optional<QByteArray>>();
    const QPointer<QObject> windowObject = this->windowObject();

    auto *store = new ObjectStore(showFiles(), Named(), this);
    store->namesMany = !settingsName.isEmpty();
    if (isShowConfig) {
        store->ReloadWith(deviceCommands(), QStringLiteral("LOAD CONFIG"));
        store->followUpOnFailure = [window, windowObject, windowTrees](const RequestOutcome &) {
            QVShowConfig *shown = window && windowObject ? window->config() : nullptr;
            if (!shown || !shown->config || shown->config != windowTrees->given.lock() || !windowTrees->before)
                return;
            window->UpdateShowConfig(windowTrees->before->StringValue(0));
        };
    }
    store->failed = [this, generation, backup, before](const RequestOutcome &outcome) {
        --mStoresUnderWay;
        StoreFailed(generation, backup, before, outcome);
        emit StayEnded();
    };
    store->stored = [this, generation, laidText] {
        --mStoresUnderWay;
        Stored(generation, laidText);
        emit StayEnded();
    };
    store->ReadBackWith(deviceStatus());
    store->readBack = [this, generation, text, laidText, window](const ObjectStore::ReadBack &held) {
        const QByteArray sent = laidText->value_or(text);
        TakeReadBack(generation, sent, held);
        // The window's configuration follows what the device took.
        if (held.landed && path == kShowConfig && window && generation == mStoreGeneration)
            window->UpdateShowConfig(sent);
        emit StayEnded();
    };
    // Laid over the file as the card holds it when the store goes, which may not be what the page
    // read: nothing of the panel's is used there, as the store outlives it.
    StoreOverCard::Kind kind = SettingsFile(before.found, before.bytes);
    // The device takes its whole settings from the show's file as it loads it: one gone since the read
    // is stored whole again, not just what the user changed.
    kind.goneLaid = !isShowConfig;
    auto gone = std::make_shared<bool>(false);
    // Told once it is stored, as the store's failures are, also after the page has gone.
    store->followUp = [gone, self = QPointer<ObjectStore>(store), told = GoneWords(isShowConfig)] {
        if (*gone && self)
            DeferredNotice::Tell(self->parent(), told.first, told.second);
    };
    const std::shared_ptr<const LibConfig::Config> mine = config->Clone();
    auto laidTree = std::make_shared<std::shared_ptr<LibConfig::Config>>();
    kind.lay = [base = CopyOf(before.written), mine, file = path, laidTree, found = before.found,
                asRead = before.bytes](bool there, const QByteArray &held) {
        auto fresh = TreeFrom(there ? held : QByteArray());
        ConfigEdits::LayOver(*fresh, *base, *mine, file, TreeFrom(found ? asRead : QByteArray()).get());
        *laidTree = fresh;
        return fresh->StringValue(0);
    };
    store->Over([kind, mine, file = path, text, laidText, laidTree, gone, companion = StoreCompanion(),
                 isShowConfig, window, windowObject, windowTrees](bool there, const QByteArray &held) {
        const StoreOverCard::Decision decided = StoreOverCard::Decide(kind, text, there, held, file);
        switch (decided.found) {
        case StoreOverCard::Found::NotWhole: {
            // Where the read stopped, for the words that tell it.
            ShowWrite::Laid refused = decided.laid;
            refused.refusal = RequestOutcome::NotSent(DeviceCodes::FileNotWhole, TreeFrom(held)->readError().toUtf8());
            return refused;
        }
        case StoreOverCard::Found::AsRead:
            if (companion)
                companion(*mine, false);
            return decided.laid;
        case StoreOverCard::Found::Gone:
            *gone = true;
            // Stored whole again, as the page shows it.
            if (!kind.goneLaid) {
                if (companion)
                    companion(*mine, false);
                return decided.laid;
            }
            break;
        case StoreOverCard::Found::Changed: break;
        }
        *laidText = decided.laid.data;
        if (companion)
            companion(**laidTree, true);
        if (isShowConfig && window && windowObject) {
            window->UpdateShowConfig(decided.laid.data);
            if (QVShowConfig *shown = window->config())
                windowTrees->given = shown->config;
        }
        return decided.laid;
    });
    ++mStoresUnderWay;
    store->StoreFile(path, text);
    configBackup = TreeFrom(text);
    // Until the store says otherwise, the card holds what the page stores, and the page writes it.
    mAsRead = AsRead{true, text, config->Clone()};
    touched(false);
    if (isShowConfig && window) {
        QVShowConfig *shown = window->config();
        windowTrees->before = shown ? shown->config : nullptr;
        window->UpdateShowConfig(text);
        if (shown)
            windowTrees->given = shown->config;
    }
}

void QVConfigEditorPanel::Stored(qint64 generation, const std::shared_ptr<const std::optional<QByteArray>> &laid)
{
    if (mClosed || generation != mStoreGeneration || !laid->has_value())
        return;
    const QByteArray &text = **laid;
    configBackup = TreeFrom(text);
    if (touched()) {
        // Edited again while the store went: those edits go over the file at the next store, told
        // against what the page stored.
        return;
    }
    // The card holds the edits with what another client put there: the page shows it.
    config = TreeFrom(text);
    mAsRead = AsRead{true, text, nullptr};
    FillFields(false);
    touched(false);
    FieldsShown();
}

std::pair<QString, QString> QVConfigEditorPanel::GoneWords(bool storedWhole) const
{
    const bool offline = deviceStatus() && deviceStatus()->IsOffline();
    const QString message = QStringLiteral("The settings file \"%1\" of \"%2\" was no longer %3.")
                                .arg(FileInTheShow(path), ShowName(),
                                     offline ? QStringLiteral("in the show's folder") : QStringLiteral("on the card"));
    if (storedWhole)
        return {message, QStringLiteral("It was stored again as the page showed it: every setting it had read, with "
                                        "your changes.")};
    const QString settings = settingsName.isEmpty() ? QStringLiteral("settings") : settingsName;
    return {message, QStringLiteral("Only the %1 you changed were stored, in a new file: the others went with the old "
                                    "one.")
                         .arg(settings)};
}

QStringList QVConfigEditorPanel::UnstoredNames() const
{
    if (!HasPendingEdits())
        return {};
    // The sheet names the show already.
    if (settingsName.isEmpty())
        return {QStringLiteral("the settings file \"%1\"").arg(FileInTheShow(path))};
    return {QStringLiteral("the ") + settingsName};
}

bool QVConfigEditorPanel::StaysWhenLeft() const
{
    return !mClosed && (mStoresUnderWay > 0 || HasPendingEdits());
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
    FillFields(false);
    FieldsShown();
}

void QVConfigEditorPanel::FileNotRead(const RequestOutcome &outcome, const QString &filePath)
{
    // A failed load changes nothing: the trees keep what they held.
    if (mClosed || outcome.refusedWith(DeviceCodes::NotFound)) {
        // A show without the file yet is no failure to tell.
        qCInfo(lcUi) << "the settings file" << filePath << "was not read: error" << outcome.code();
        // Whatever the page writes now is the user's own: the card holds nothing of it.
        if (!mClosed && (!mAsRead || !touched()))
            mAsRead = AsRead{false, {}, std::make_shared<LibConfig::Config>()};
        return;
    }
    const QString failure = Named() + QStringLiteral(" could not be read.");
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
                                      const AsRead &before, const RequestOutcome &outcome)
{
    touched(true);
    // Revert goes back to what the device still holds, unless a later store has moved it on.
    if (generation != mStoreGeneration)
        return;
    configBackup = backup ? TreeFrom(backup->StringValue(0)) : nullptr;
    mAsRead = before;
    if (!mClosed)
        ReferTo(*TreeFrom(before.found ? before.bytes : QByteArray()));
    // A file came where the page read none while the store went: it is read, and the edits go over it.
    if (ObjectStore::FoundFileThere(outcome) && !mClosed)
        Load(false);
}
