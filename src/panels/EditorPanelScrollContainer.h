#pragma once
#include <QPointer>
#include <QVariant>

#include "panels/DeviceLink.h"
#include "panels/PageHost.h"
#include "panels/ScrollContainer.h"

class QVEditorPanel;

// A scroll container that shows one sub-panel at a time at a given content position; the
// scrollable height grows to cover it.
class EditorPanelScrollContainer : public ScrollContainer {
    Q_OBJECT
public:
    explicit EditorPanelScrollContainer(QWidget *parent = nullptr);
    ~EditorPanelScrollContainer() override;

    // Held without the device itself, so that the pages embedding one need not see it.
    DeviceLink device;
    PageHostPointer editorWindow;
    QPointer<QVEditorPanel> parentPanel;

    QVEditorPanel *CurrentPanel() const { return mCurrentPanel; }

    // The forwarders do nothing without a current panel.
    void NotifyCopyFromFields(const QVariant &data);
    void NotifyCopyToFields(const QVariant &data, bool refresh);
    void NotifyPanelDidBecomeActive();
    void NotifyPanelWillBecomeInactive();
    void ShowPanel(QVEditorPanel *panel, const QVariant &data, int64_t left, int64_t top);

private:
    QPointer<QVEditorPanel> mCurrentPanel;
};
