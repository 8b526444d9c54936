#pragma once
#include <QImage>

#include "live/LiveMonitorPanel.h"
#include "live/StageContainer.h"

class QLabel;
class QVMenuButton;
class QVShowConfig;

// The live DMX levels of the show's channels: a bar of three menus (universes, layer, display)
// above a scrolling level grid.
class StageEditorPanel : public LiveMonitorPanel {
    Q_OBJECT
public:
    explicit StageEditorPanel(QWidget *parent = nullptr);
    StageContainer *Panel() const { return static_cast<StageContainer *>(Container()); }
    StageView *View() const { return Panel() ? Panel()->GetStageView() : nullptr; }

    QWidget *Rectangle1() const { return mRectangle1; }
    QVMenuButton *LayerMenu() const { return mLayerMenu; }
    QVMenuButton *DisplayMenu() const { return mDisplayMenu; }
    QVMenuButton *ViewMenu() const { return mViewMenu; }

    void LayerMenu_BuildMenu();
    QImage LayerMenu_ItemIcon(const QString &label, int64_t id);
    bool LayerMenu_UserSelected(int64_t id);
    bool DisplayMenu_UserSelected(int64_t id);
    QString DisplayMenu_MenuTitle();
    bool DisplayMenu_ItemState(int64_t id, bool &enabled, bool &checked);
    bool ViewMenu_UserSelected(int64_t id);
    void ViewMenu_BuildMenu();

protected:
    LiveContainer *MakeContainer() override;
    void ContainerOpened() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The show configuration of the page's host, or none.
    QVShowConfig *ActiveShowConfig() const;
    QLabel *MakeLabel(const QString &text, int x, int y, int w, int h);

    QWidget *mRectangle1;
    QVMenuButton *mLayerMenu;
    QVMenuButton *mDisplayMenu;
    QVMenuButton *mViewMenu;
};
