#pragma once
#include "panels/QVEditorPanel.h"

class QLabel;
namespace platform {
class BevelButton;
class Canvas;
} // namespace platform

// What "Presets" shows while the show has no zone: presets belong to zones, so the page says so and
// leads to the zone list.
class PresetsListPanel : public QVEditorPanel {
    Q_OBJECT
public:
    explicit PresetsListPanel(QWidget *parent = nullptr);

    platform::Canvas *IconCanvas() const { return mIconCanvas; }
    QLabel *TitleLabel() const { return mTitleLabel; }
    QLabel *Label1() const { return mLabel1; }
    platform::BevelButton *ZonesLink() const { return mZonesLink; }

    void ZonesLink_Action();
    void LayoutControls();
    void Invalidate(bool eraseBackground = false) override;
    void Refresh(bool eraseBackground = false) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::Canvas *mIconCanvas = nullptr;
    QLabel *mTitleLabel = nullptr;
    QLabel *mLabel1 = nullptr;
    platform::BevelButton *mZonesLink = nullptr;
};
