#pragma once
#include <QDialog>

#include "device/QVWebDAVListener.h"

class QLabel;
class SuperPushButton;

// The window of a show going to or coming from a device: a heading, a line telling what happens
// and a Cancel button. The transfer starts the first time the window is shown.
class ShowTransferWindow : public QDialog, public QVWebDAVListener {
    Q_OBJECT
public:
    QLabel *TitleLabel() const { return mTitle; }
    QLabel *LogLabel() const { return mLog; }
    SuperPushButton *CancelButton() const { return mCancelButton; }

protected:
    ShowTransferWindow(const QString &windowTitle, const QString &heading, QWidget *parent);

    virtual void Start() = 0;
    bool Started() const { return mStarted; }
    void showEvent(QShowEvent *event) override;

    QLabel *mTitle = nullptr;
    QLabel *mLog = nullptr;
    SuperPushButton *mCancelButton = nullptr;

private:
    bool mStarted = false;
};
