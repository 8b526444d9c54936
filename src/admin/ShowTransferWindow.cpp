#include "admin/ShowTransferWindow.h"

#include <QLabel>
#include <QProgressBar>

#include "controls/SuperPushButton.h"
#include "panels/TransferDialogControls.h"

ShowTransferWindow::ShowTransferWindow(const QString &windowTitle, const QString &heading, const QString &progress,
                                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(windowTitle);
    const TransferDialogControls controls = MakeTransferDialogControls(this, heading, progress);
    mTitle = controls.title;
    mProgress = controls.progress;
    mCancelButton = controls.cancel;
    mProgressLabel = controls.progressText;
    QFont small = mProgressLabel->font();
    small.setPixelSize(10);
    mProgressLabel->setFont(small);
    // Through the virtual: a window that must undo what arrived does so on Cancel.
    connect(mCancelButton, &SuperPushButton::Action, this, &QDialog::reject);
    mCloseTimer.setSingleShot(true);
    connect(&mCloseTimer, &QTimer::timeout, this, [this] {
        if (std::function<void()> before = std::exchange(mBeforeClose, nullptr))
            before();
        accept();
    });
    mProgressLineTimer.setSingleShot(true);
    connect(&mProgressLineTimer, &QTimer::timeout, this, [this] {
        if (mPassingProgress.isNull())
            return;
        ShowProgressLine(std::exchange(mPassingProgress, QString()));
        mProgressLineTimer.start(kProgressLineMs);
    });
    mRetryTimer.setSingleShot(true);
    connect(&mRetryTimer, &QTimer::timeout, this, [this] {
        if (std::function<void()> retry = std::exchange(mRetry, nullptr))
            retry();
    });
}

void ShowTransferWindow::AddProgress(const QString &text)
{
    mPassingProgress = QString();
    mProgressLineTimer.stop();
    ShowProgressLine(text);
}

void ShowTransferWindow::AddPassingProgress(const QString &text)
{
    if (mProgressLineTimer.isActive()) {
        mPassingProgress = text;
        return;
    }
    ShowProgressLine(text);
    mProgressLineTimer.start(kProgressLineMs);
}

void ShowTransferWindow::AddFailure(const QString &text)
{
    mPassingProgress = QString();
    mProgressLineTimer.stop();
    // The bottom margin takes the second line.
    mProgressLabel->setGeometry(mProgressLabel->x(), mProgressLabel->y(), mProgressLabel->width(),
                                height() - mProgressLabel->y() - 4);
    mProgressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mProgressLabel->setWordWrap(true);
    QPalette palette = mProgressLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(170, 0, 0));
    mProgressLabel->setPalette(palette);
    mProgressLabel->setToolTip(QString());
    mProgressLabel->setText(text);
}

void ShowTransferWindow::ShowProgressLine(const QString &text)
{
    const QString shown = mProgressLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, mProgressLabel->width());
    mProgressLabel->setToolTip(shown == text ? QString() : text);
    mProgressLabel->setText(shown);
}

void ShowTransferWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mStarted)
        return;
    mStarted = true;
    Start();
}

void ShowTransferWindow::Post(std::function<void()> action)
{
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

bool ShowTransferWindow::ScheduleRetry(std::function<void()> request)
{
    if (mRetries >= kMaxRetries)
        return false;
    ++mRetries;
    mRetry = std::move(request);
    mRetryTimer.start(retryDelayMs);
    return true;
}

void ShowTransferWindow::StartCloseTimer(int periodMs, std::function<void()> beforeClose)
{
    if (mCloseTimer.isActive())
        return;
    mBeforeClose = std::move(beforeClose);
    mCloseTimer.start(periodMs);
}
