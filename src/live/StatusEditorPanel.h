#pragma once
#include "device/SystemStatusObserver.h"
#include "panels/FaceLink.h"
#include "panels/QVEditorPanel.h"

class EditorPanelView;
class QLabel;
class QScrollArea;
class SuperListBox;
namespace platform {
class Canvas;
}

// The editor window's "Status" page: the device's live views listed under two headings, the chosen
// one shown beside the list, each openable in a window of its own; warning badges on the CPU and
// log rows follow the device's status record.
class StatusEditorPanel : public QVEditorPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit StatusEditorPanel(QWidget *parent = nullptr);
    ~StatusEditorPanel() override;

    platform::Canvas *IconCanvas = nullptr;
    QLabel *TitleLabel = nullptr;
    SuperListBox *SourceListBox = nullptr;
    // The view's area: it scrolls the view when the view needs more room than the page has.
    QScrollArea *ViewArea = nullptr;
    EditorPanelView *EditorPanel = nullptr;

    // A new view of that name each time; any other name shows none. The name is remembered by the
    // window whether or not it named a view.
    void ShowPanelByName(const QString &name);
    void ShowPanel(QVEditorPanel *panel, const QVariant &data);

    void SystemStatusChanged(SystemStatus status, bool isActive) override;

    // The view names in list order.
    static QStringList ViewNames();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Event_PanelDidBecomeActive() override;
    void Event_PanelWillBecomeInactive() override;

private:
    void SourceListBox_UserChanged();
    void SourceListBox_ButtonAction(int row);
    bool SourceListBox_MouseDown(int x, int y);
    void BuildSourceList();
    void SetWarningBadge(const QString &rowName, bool warn);
    void LogRowPlaces();
    // Sizes the view's area to the visible part of ViewArea, or to what view needs if that is more.
    void FitViewArea(QWidget *view);

    FaceLink<DeviceStatus> mObserved;
};
