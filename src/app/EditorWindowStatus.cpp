// The device's status records as the window follows them (storage-card failure, the Status badge,
// the active show), and identify.

#include <QLabel>
#include <QMenuBar>
#include <QStringList>
#include <algorithm>

#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/IdentifyWindow.h"
#include "base/Text.h"
#include "panels/EditorPanelView.h"
#include "platform/Dialogs.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {
// The storage card reported an error while it was written.
constexpr uint8_t kSdCardWriteError = 2;

// The notice over the page's top edge: the page keeps its bottom edge and gives the notice its top.
void PlaceAbovePage(QLabel *notice, QWidget *page, bool shown)
{
    notice->setVisible(shown);
    if (shown) {
        // A long device name wraps rather than hides the rest.
        notice->resize(notice->width(), qMax(22, notice->heightForWidth(notice->width()) + 4));
        notice->raise();
    }
    const int top = shown ? notice->height() : 0;
    const QRect place = page->geometry();
    if (place.y() != top)
        page->setGeometry(place.x(), top, place.width(), place.bottom() + 1 - top);
}

} // namespace

void EditorWindow::SystemStatusChanged(Brevant::SystemStatus status, bool isActive)
{
    Q_UNUSED(isActive);
    if (mClosed)
        return;
    if ((status.sdCardStatus() & kSdCardWriteError) && !mDisplayedSDCardMessage) {
        mDisplayedSDCardMessage = true;
        // A card that fails its writes is given no more to write, also while the sheet is up.
        MustClose();
        // A status record arrives inside the device's reply handler: the sheet waits for the event
        // loop. Records that come while it is up take the normal path below.
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("A problem with the SD Card has been detected.");
        dialog.explanation = QStringLiteral("The SD Card has reported an error while trying to write to the "
                                            "card. The Editor Window must close.");
        dialog.actionText = QStringLiteral("Close");
        dialog.alternateText = QStringLiteral("More Information…");
        DeferredNotice::Ask(this, dialog, Navigator(), [this](platform::MessageAnswer answer) {
            if (answer == platform::MessageAnswer::Alternate) {
                platform::Ui::Current().Message(
                    Navigator(),
                    QStringLiteral(
                        "Memory Card Issues\n\n"
                        "The problem you are experiencing is relatively rare, and doesn't happen often enough for "
                        "us to fully understand why it happens.\n\n"
                        "If the problem is happening frequently, you can save a backup of your show(s) and "
                        "reformat the card.\n\n"
                        "You can help us track down this problem by sending us a copy of any messages that appear "
                        "in the system log after this problem occurs."));
            }
            close();
        });
        return;
    }
    if (mStatusItem) {
        uint32_t expected = status.servicesExpected();
        if (expected == 0)
            expected = 0xFFF;
        const bool attention = (status.servicesRunning() & expected) != expected || status.logEntryCount() > 0;
        SetStatusBadge(mStatusItem, attention);
    }
    if (mBrevant)
        isShowActive(platform::SameText(mShowPath, mBrevant->Identity().activeShowPath));
    mObservers.NotifyWarnings();
}

void EditorWindow::HandleOnlineStatus(bool online)
{
    Q_UNUSED(online);
}

void EditorWindow::UpdateDeviceNotice()
{
    if (mClosed || !mDeviceNotice)
        return;
    QStringList lines;
    if (mBrevant && !mBrevant->IsAnswering())
        lines << QStringLiteral("The device \"%1\" is not reachable.").arg(mBrevant->Name());
    if (mRequests && mRequests->ChangeWaiting())
        lines << QStringLiteral("A store is waiting for the device…");
    const QString text = lines.join(QStringLiteral("  "));
    mDeviceNotice->setToolTip(text);
    if (mDeviceNotice->parentWidget() == mContent) {
        mDeviceNotice->setText(text);
        PlaceAbovePage(mDeviceNotice, mEditorPanel, !text.isEmpty());
        return;
    }
    QMenuBar *bar = menuBar();
    if (text.isEmpty()) {
        // Hidden before the bar lays out again, so that it never shows the old words.
        mDeviceNotice->hide();
        mDeviceNotice->clear();
        bar->adjustSize();
        return;
    }
    // What does not fit beside the menus gives up its middle; the whole is in the tooltip.
    const QList<QAction *> menus = bar->actions();
    const int menusEnd = menus.isEmpty() ? 0 : bar->actionGeometry(menus.last()).right() + 1;
    constexpr int kGap = 24;
    const int room = bar->width() - menusEnd - kGap - 2 * mDeviceNotice->indent() - mDeviceNotice->contentsMargins().right();
    mDeviceNotice->setText(mDeviceNotice->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(room, 0)));
    mDeviceNotice->show();
    bar->adjustSize();
}

void EditorWindow::HandleIdentify()
{
    if (!mBrevant || !mBrevant->Identity().online)
        return;
    // The datagram stays on the local networks, where a device added by address is not.
    if (mBrevant->Identity().isRemote) {
        IdentifyWindow::TellNotReachable(this, {IdentifyWindow::Called(mBrevant->Identity())});
        return;
    }
    Brevant::SendKelscriptUDPMulticast("#IDEN|" + mBrevant->Identity().serialNumber + "|1", App::Discovery());
    auto *dialog = new IdentifyWindow(this);
    connect(dialog, &IdentifyWindow::IdentifyStop, this, [this, dialog] { HandleIdentifyStop(dialog); });
    platform::Dialogs::Open(dialog);
}

void EditorWindow::HandleIdentifyStop(IdentifyWindow *dialog)
{
    Q_UNUSED(dialog);
    if (mBrevant && mBrevant->Identity().online)
        Brevant::SendKelscriptUDPMulticast("#IDEN|" + mBrevant->Identity().serialNumber + "|0", App::Discovery());
}

bool EditorWindow::BrevantIdentify_Action()
{
    HandleIdentify();
    return true;
}
