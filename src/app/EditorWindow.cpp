#include "app/EditorWindow.h"

#include <QCloseEvent>

#include "app/App.h"
#include "app/IdentifyWindow.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/QVShowConfig.h"

EditorWindow::EditorWindow(std::shared_ptr<Brevant> device, const QString &showPath,
                           std::shared_ptr<QVShowConfig> config, QWidget *parent)
    : QMainWindow(parent), mBrevant(std::move(device)), mShowPath(showPath), mConfig(std::move(config))
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);
    UpdateTitle();
}

EditorWindow::~EditorWindow()
{
    // A window destroyed without closing (at quit) still leaves the registry.
    CloseWindow();
}

void EditorWindow::setShowPath(const QString &showPath)
{
    mShowPath = showPath;
    UpdateTitle();
}

void EditorWindow::UpdateTitle()
{
    const QString show = StringExtensions::PathLeaf(mShowPath);
    setWindowTitle(mBrevant && !mBrevant->deviceName.isEmpty() ? mBrevant->deviceName + " - " + show : show);
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        CloseWindow();
}

void EditorWindow::CloseWindow()
{
    if (mClosed)
        return;
    mClosed = true;
    if (App *app = App::Instance())
        app->HandleEditorWindowClosed(this);
    if (!mBrevant)
        return;
    mBrevant->NotifyEditorWindowClosed(this);
    const App *app = App::Instance();
    if (!app || app->EditorWindowsOf(mBrevant.get()) == 0)
        mBrevant->httpAuthCache.clear();
}

void EditorWindow::HandleOnlineStatus(bool online)
{
    Q_UNUSED(online);
}

void EditorWindow::HandleIdentify()
{
    if (!mBrevant || !mBrevant->online)
        return;
    Brevant::SendKelscriptUDPMulticast("#IDEN|" + mBrevant->serialNumber + "|1");
    IdentifyWindow dialog(this);
    connect(&dialog, &IdentifyWindow::IdentifyStop, this, [this, &dialog] { HandleIdentifyStop(&dialog); });
    dialog.exec();
}

void EditorWindow::HandleIdentifyStop(IdentifyWindow *dialog)
{
    Q_UNUSED(dialog);
    if (mBrevant && mBrevant->online)
        Brevant::SendKelscriptUDPMulticast("#IDEN|" + mBrevant->serialNumber + "|0");
}
