#include "panels/QVConfigEditorPanel.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

#include "core/DebugExtensions.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "model/LibConfig.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/PageHost.h"
#include "platform/Ui.h"

namespace {
const QString kShowConfig = QStringLiteral("/show.cfg");
// The user data that tells a store's replies from a load's.
const QString kStoreRequest = QStringLiteral("store");

std::shared_ptr<LibConfig::Config> TreeFrom(const QByteArray &text)
{
    auto tree = std::make_shared<LibConfig::Config>();
    tree->AddDataToConfig(text);
    return tree;
}

// The window a failure message stands over: the host's when it is one, else the page's own.
QWidget *HostWidgetOr(PageHost *host, QWidget *page)
{
    auto *window = dynamic_cast<QWidget *>(host);
    return window ? window : page;
}
} // namespace

// The listener of one store. It belongs to the editor window, so what must follow the store (the
// device's reload, or telling the user of a failure) happens even when the panel has closed.
class ConfigStoreFollowUp : public QObject, public QVWebDAVListener {
public:
    ConfigStoreFollowUp(PageHost *host, QVConfigEditorPanel *panel)
        : QObject(dynamic_cast<QObject *>(host)), mWindow(dynamic_cast<QWidget *>(host)), mPanel(panel),
          mDevice(panel->brevant())
    {
    }

    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override
    {
        if (mPanel)
            mPanel->FILE_ReceiveACK(path, ackType, userData);
        else if (ackType == DeviceCodes::Ack::Stored && path == kShowConfig && mDevice)
            mDevice->SendKelscript(QStringLiteral("LOAD CONFIG"), nullptr, {}, -1);
        deleteLater();
    }
    void FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) override {}
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &) override
    {
        if (mPanel)
            mPanel->StoreFailed(errorCode);
        else
            QVConfigEditorPanel::TellStoreFailed(mWindow, path, errorCode);
        deleteLater();
    }
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override {}

private:
    QPointer<QWidget> mWindow;
    QPointer<QVConfigEditorPanel> mPanel;
    QPointer<Brevant> mDevice;
};

QVConfigEditorPanel::QVConfigEditorPanel(QWidget *parent) : QVEditorPanel(parent) {}

QVConfigEditorPanel::~QVConfigEditorPanel() = default;

void QVConfigEditorPanel::Event_PanelDidBecomeActive()
{
    LoadConfig();
    emit PanelDidBecomeActive();
}

void QVConfigEditorPanel::LoadConfig()
{
    PageHost *window = editorWindow();
    if (!window || !window->RequestLoadFile(path, this, {}))
        DebugExtensions::Assert(QStringLiteral("Failed to load ") + path);
}

void QVConfigEditorPanel::FILE_ReceiveObjectData(const QVariant &data, const QVariant &)
{
    if (mClosed) {
        qCInfo(lcUi) << "dropped the reply for" << path << "of a closed panel";
        return;
    }
    const QByteArray text = data.toByteArray();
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
        platform::Ui::Current().Message(
            QStringLiteral("The changes could not be applied."),
            QStringLiteral("The settings file \"%1\" could not be read completely (%2), so storing it would lose "
                           "every setting after that point.")
                .arg(path, mReadError));
        return;
    }
    CopyFromFields({});
    if (auto *delegate = dynamic_cast<ApplyRevertDelegate *>(this))
        delegate->DoApply();
    const QByteArray text = config->StringValue(0);
    PageHost *window = editorWindow();
    bool sent = false;
    mStoreFailedDuringRequest = false;
    if (window) {
        auto *followUp = new ConfigStoreFollowUp(window, this);
        sent = window->RequestStoreFile(path, text, followUp, kStoreRequest);
        if (!sent)
            followUp->deleteLater();
    }
    if (!sent || mStoreFailedDuringRequest) {
        // Nothing was stored: the edits stay, and the window keeps the configuration it had.
        if (!sent)
            TellStoreFailed(HostWidgetOr(window, this), path, 0);
        return;
    }
    configBackup = TreeFrom(text);
    touched(false);
    if (path == kShowConfig && window)
        window->UpdateShowConfig(text);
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

void QVConfigEditorPanel::FILE_ReceiveACK(const QString &ackPath, qint64 ackType, const QVariant &)
{
    if (ackType != DeviceCodes::Ack::Stored || ackPath != kShowConfig)
        return;
    if (Brevant *device = brevant())
        device->SendKelscript(QStringLiteral("LOAD CONFIG"), nullptr, {}, -1);
}

void QVConfigEditorPanel::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &)
{
}

void QVConfigEditorPanel::FILE_ReceiveError(qint64, const QString &, const QVariant &)
{
    // A failed load changes nothing: the trees keep what they held.
}

void QVConfigEditorPanel::StoreFailed(qint64 errorCode)
{
    mStoreFailedDuringRequest = true;
    touched(true);
    TellStoreFailed(HostWidgetOr(editorWindow(), this), path, errorCode);
}

void QVConfigEditorPanel::TellStoreFailed(QWidget *window, const QString &path, qint64 errorCode)
{
    const QString explanation =
        errorCode ? QStringLiteral("The device answered with error %1.").arg(errorCode)
                  : QStringLiteral("No connection to the device was free.");
    const QString message = QStringLiteral("The settings file \"%1\" could not be stored.").arg(path);
    // Replies arrive from socket callbacks: the question waits for the event loop.
    QTimer::singleShot(0, window, [message, explanation] { platform::Ui::Current().Message(message, explanation); });
}
