#pragma once
#include <QLabel>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

class QTimer;

// The crash report window: one per report, not modal.
class ErrorReporterWindow : public QWidget {
    Q_OBJECT
public:
    ErrorReporterWindow();

    // Makes a window for error, builds its report and shows it.
    static ErrorReporterWindow *Report(std::exception_ptr error);

    std::exception_ptr error() const { return mError; }
    // Stores the exception and builds the report at once; a report that fails to build goes to the
    // application's error handling.
    void error(std::exception_ptr value);
    QString ReportText() const { return mText->toPlainText(); }

    // Builds the report's text; replaceable so that a failing build can be shown.
    static std::function<QString(std::exception_ptr)> GenerateErrorText;

private:
    std::exception_ptr mError;
    QPlainTextEdit *mText;
};

// The network information window: one, made on first use.
class NetworkWindow : public QWidget {
    Q_OBJECT
public:
    static NetworkWindow *Instance();
    static bool Exists();

private:
    NetworkWindow();
};

// The start-up splash, which is also the About box.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // The open window, or a new one, visible at once.
    static SplashWindow *Instance();
    static bool Exists();

    bool aboutMode() const { return mAboutMode; }
    void aboutMode(bool value);
    void TimerAction();
    QTimer *Timer() const { return mTimer; }

    // How long the start-up splash stays up; tests shorten it.
    static int StartupMs;
    static int AboutStepMs;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    SplashWindow();

    bool mAboutMode = false;
    QTimer *mTimer;
    QLabel *mVersion;
};

// One update check; it frees itself once its answer has been handled. This stand-in sends nothing.
class VersionChecker : public QObject {
    Q_OBJECT
public:
    explicit VersionChecker(bool verbose);
    bool verbose() const { return mVerbose; }
    // How many checks were started in this run.
    static int Started();

private:
    bool mVerbose;
};
