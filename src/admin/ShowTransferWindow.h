#pragma once
#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QProgressBar;
class SuperPushButton;

// The window of a show going to or coming from a device: a bold title, a progress bar with Cancel
// beside it and one line telling the step under way. The transfer starts the first time the window
// is shown; "Done" is followed a second later by the window closing itself.
class ShowTransferWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCloseDelayMs = 1000;
    // A lost connection sends the same request again this much later, this many times at most.
    static constexpr int kRetryDelayMs = 500;
    static constexpr int kMaxRetries = 5;
    // A stream of small files changes the progress line at most this often.
    static constexpr int kProgressLineMs = 50;

    QLabel *TitleLabel() const { return mTitle; }
    QProgressBar *ProgressIndicator() const { return mProgress; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    QLabel *ProgressLabel() const { return mProgressLabel; }

    // Replaces the progress line at once, dropping a line still waiting to be shown.
    void AddProgress(const QString &text);
    // Replaces the progress line now, or when kProgressLineMs have passed since the last change:
    // drawing a line for each of a thousand small files costs more than fetching them.
    void AddPassingProgress(const QString &text);
    // Why the transfer stopped, in place of the progress line for good: whole, over two lines where
    // it needs them, in dark red.
    void AddFailure(const QString &text);

    int closeDelayMs = kCloseDelayMs;
    int retryDelayMs = kRetryDelayMs;

protected:
    ShowTransferWindow(const QString &windowTitle, const QString &heading, const QString &progress, QWidget *parent);

    virtual void Start() = 0;
    bool Started() const { return mStarted; }
    void showEvent(QShowEvent *event) override;
    // Runs action from the event loop, so that the next step never starts inside the answer to the
    // previous one, while its connection is still held.
    void Post(std::function<void()> action);
    // One more try of the current request after a lost connection; false when the tries are used up.
    bool ScheduleRetry(std::function<void()> request);
    void ResetRetries() { mRetries = 0; }
    // Drops a retry still waiting for its time.
    void CancelRetry()
    {
        mRetryTimer.stop();
        mRetry = nullptr;
    }
    // Closes the window periodMs from now, running beforeClose first; once.
    void StartCloseTimer(int periodMs, std::function<void()> beforeClose);
    void StopCloseTimer() { mCloseTimer.stop(); }

private:
    QLabel *mTitle = nullptr;
    QProgressBar *mProgress = nullptr;
    SuperPushButton *mCancelButton = nullptr;
    QLabel *mProgressLabel = nullptr;
    // A line longer than the label (a deep local path) loses its middle; the whole line is its tip.
    void ShowProgressLine(const QString &text);
    QTimer mCloseTimer{this};
    QTimer mRetryTimer{this};
    QTimer mProgressLineTimer{this};
    QString mPassingProgress;
    std::function<void()> mBeforeClose;
    std::function<void()> mRetry;
    int mRetries = 0;
    bool mStarted = false;
};
