#pragma once
#include "core/FadeTimes.h"
#include "platform/PopupWindow.h"

class QLabel;
class SuperPushButton;
class SuperTextField;
namespace platform {
class Canvas;
}

// The popup in which a cue's four fade times are edited. Every edit that changes a value is
// reported at once (ChangeFadeTimes, all four values); OK reports them once more, Cancel puts back
// the values it was opened with, a click elsewhere just closes it.
class QVFadeWindow : public platform::PopupWindow {
    Q_OBJECT
public:
    QVFadeWindow(QWidget *anchor, const ResourceExtensions::FadeTimes &fadeTimes);
    ~QVFadeWindow() override;

    ResourceExtensions::FadeTimes GetFadeTimes() const;
    void SetFadeTimes(const ResourceExtensions::FadeTimes &fadeTimes);
    void UpdateFadeTimes();

    QLabel *LabelRising = nullptr;
    QLabel *LabelFalling = nullptr;
    SuperPushButton *OKButton = nullptr;
    SuperPushButton *CancelButton = nullptr;
    SuperTextField *UpDelayField = nullptr;
    SuperTextField *UpTimeField = nullptr;
    SuperTextField *DownDelayField = nullptr;
    SuperTextField *DownTimeField = nullptr;
    QLabel *LabelTitle = nullptr;
    QLabel *LabelDelay = nullptr;
    QLabel *LabelFade = nullptr;
    platform::Canvas *ArrowDown = nullptr;
    platform::Canvas *ArrowUp = nullptr;

signals:
    void ChangeFadeTimes(const ResourceExtensions::FadeTimes &fadeTimes);

protected:
    void Event_Deactivate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OKButton_Action();
    void CancelButton_Action();
    SuperTextField *MakeField(int left, int top, int tabOrder);

    ResourceExtensions::FadeTimes mInitialFadeTimes;
    ResourceExtensions::FadeTimes mFadeTimes;
};
