#pragma once
#include <QPointer>
#include <QVariant>
#include <functional>

#include "panels/DeviceLink.h"
#include "panels/PageHost.h"
#include "platform/Canvas.h"

class QVEditorPanel;

// The area in which one panel at a time is shown over the view's rectangle; its owner hides, locks
// and embeds a panel before handing it over. With no panel it shows a placeholder picture.
class EditorPanelView : public platform::Canvas {
    Q_OBJECT
public:
    explicit EditorPanelView(QWidget *parent = nullptr);
    ~EditorPanelView() override;

    // Handed to each panel shown that has none of its own.
    DeviceLink device;
    PageHostPointer editorWindow;
    QPointer<QVEditorPanel> parentPanel;
    // A 1-pixel frame, the panel laid 1 pixel inside it.
    bool showBorder = false;
    // Offered a page just left that stays when left (QVEditorPanel::StaysWhenLeft): true when the
    // owner takes it, to keep out of sight and show again. Unset, or false, such a page closes.
    std::function<bool(QVEditorPanel *)> keepLeft;

    QVEditorPanel *CurrentPanel() const;

    // Redraws never erase the background first, whatever is asked.
    void Invalidate(bool eraseBackground = false);
    void Refresh(bool eraseBackground = false);

    // The forwarders do nothing without a current panel.
    void NotifyCopyFromFields(const QVariant &data);
    void NotifyCopyToFields(const QVariant &data, bool refresh);
    void NotifyPanelDidBecomeActive();
    void NotifyPanelWillBecomeInactive();
    void ShowPanel(QVEditorPanel *panel, const QVariant &data);

protected:
    virtual void Event_Paint(platform::Graphics &g);
    void Paint(platform::Graphics &g) override { Event_Paint(g); }

private:
    QPointer<QVEditorPanel> mCurrentPanel;
};
