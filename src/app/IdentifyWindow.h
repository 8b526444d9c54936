#pragma once
#include <QDialog>

class QLabel;
class SuperPushButton;

// Stays in front of its owner while the devices identify themselves; Stop is the only way out.
// Each request gets a dialog of its own, so every owner's stop handler runs once, for its own request.
class IdentifyWindow : public QDialog {
    Q_OBJECT
public:
    explicit IdentifyWindow(QWidget *owner);

    QLabel *StaticText1() const { return mText; }
    SuperPushButton *StopButton() const { return mStopButton; }

signals:
    void IdentifyStop();

public slots:
    // Escape and the window manager's close do nothing: only Stop ends identify mode.
    void reject() override {}

private:
    void StopButton_Action();

    QLabel *mText = nullptr;
    SuperPushButton *mStopButton = nullptr;
};
