#pragma once
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdint>

class PictureCanvas;

// The first window of the program and later its About box: a featured project's backdrop, the
// version and build date and, before a final release, a pre-release banner. At start-up it hands
// over to the main window after three seconds, or later once the internet check has answered,
// starting a quiet update check on the way when the internet answered; as the
// About box it steps through the backdrops and closes on a click or when it loses activation.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one that opens at once.
    static SplashWindow *Instance();
    static bool Exists();
    // Forgets that start-up has run, so the next window hands over again (tests).
    static void ResetStartup();

    bool aboutMode() const { return mAboutMode; }
    void aboutMode(bool value);

    // Shows backdrop index (0 to 22) with its caption; any other index changes nothing but is logged.
    void ShowSplashBackdrop(int64_t index);
    int64_t Splash() const { return mSplash; }
    QString Backdrop() const { return mBackdrop; }

    void TimerAction();
    QTimer *Timer() const { return mTimer; }

    PictureCanvas *PreReleaseBanner() const { return mPreReleaseBanner; }
    QLabel *VersionLabel() const { return mVersionLabel; }
    QLabel *ProjectLabel() const { return mProjectLabel; }
    QLabel *ProjectCaption() const { return mProjectCaption; }
    QLabel *DeveloperLabel() const { return mDeveloperLabel; }

    // The version label's text before it is filled; the lines are separated by line feeds.
    static QString VersionTemplate();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SplashWindow();
    void Event_Open();
    void Event_Deactivate();
    bool Event_MouseDown(int x, int y);
    static void StartupStep(SplashWindow *window);
    static void FinishStartup(SplashWindow *window);
    bool DeveloperBuild() const;

    bool mAboutMode = false;
    bool mClosed = false;
    int64_t mSplash = 0;
    QString mBackdrop;
    QTimer *mTimer = nullptr;

    PictureCanvas *mPreReleaseBanner;
    QLabel *mVersionLabel;
    QLabel *mProjectLabel;
    QLabel *mProjectCaption;
    QLabel *mDeveloperLabel;
};
