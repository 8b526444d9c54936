#pragma once
#include <QPointer>

#include "panels/QVEditorPanel.h"

class LiveContainer;
class ScrollContainer;

// A live monitor page: a scroll area that holds one container, made anew at each activation, whose
// view polls the device while it is shown.
class LiveMonitorPanel : public QVEditorPanel {
    Q_OBJECT
public:
    explicit LiveMonitorPanel(QWidget *parent = nullptr);

    ScrollContainer *ScrollView() const { return mScrollView; }
    LiveContainer *Container() const { return panel; }

protected:
    // Each activation makes, wires and embeds a new container; one left from an earlier activation
    // is closed first, so it stops polling.
    void Event_PanelDidBecomeActive() override;
    void Event_PanelWillBecomeInactive() override;
    void CloseContainer();
    // A new container for this page, not yet given anything.
    virtual LiveContainer *MakeContainer() = 0;
    // After the container is embedded and open.
    virtual void ContainerOpened() {}
    void DoPanelSizeChanged(LiveContainer *sender);
    // The scroll area's place in the page.
    void PlaceScrollView(int x, int y, int w, int h);
    void resizeEvent(QResizeEvent *event) override;

    QPointer<LiveContainer> panel;

private:
    ScrollContainer *mScrollView;
    QRect mScrollMargins;
};
