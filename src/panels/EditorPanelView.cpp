#include "panels/EditorPanelView.h"

#include "panels/PageHost.h"
#include "panels/PanelHosting.h"
#include "panels/QVEditorPanel.h"
#include "platform/Pictures.h"
#include "platform/WindowExtensions.h"

EditorPanelView::EditorPanelView(QWidget *parent) : platform::Canvas(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

EditorPanelView::~EditorPanelView() = default;

void EditorPanelView::Invalidate(bool)
{
    update();
}

void EditorPanelView::Refresh(bool)
{
    repaint();
}

QVEditorPanel *EditorPanelView::CurrentPanel() const
{
    return mCurrentPanel;
}

void EditorPanelView::NotifyCopyFromFields(const QVariant &data)
{
    if (mCurrentPanel)
        mCurrentPanel->CopyFromFields(data);
}

void EditorPanelView::NotifyCopyToFields(const QVariant &data, bool refresh)
{
    if (mCurrentPanel)
        mCurrentPanel->CopyToFields(data, refresh);
}

void EditorPanelView::NotifyPanelDidBecomeActive()
{
    if (mCurrentPanel)
        mCurrentPanel->NotifyPanelDidBecomeActive();
}

void EditorPanelView::NotifyPanelWillBecomeInactive()
{
    if (mCurrentPanel)
        mCurrentPanel->NotifyPanelWillBecomeInactive();
}

void EditorPanelView::ShowPanel(QVEditorPanel *panel, const QVariant &data)
{
    if (PanelHosting::IsUnchanged(mCurrentPanel, panel, data))
        return;
    WindowExtensions::AllowRedraw(this, false, true);
    QVEditorPanel *leaving = mCurrentPanel;
    PanelHosting::SuspendOrClose(leaving, panel, keepLeft);
    // Once suspended or closed the old panel is no longer named, whatever the new one raises.
    mCurrentPanel = nullptr;
    if (panel) {
        QRect area = panel->parentWidget() == this ? rect() : geometry();
        if (showBorder)
            area.adjust(1, 1, -1, -1);
        panel->setGeometry(area);
        PanelHosting::FillLinks(panel, device, editorWindow, parentPanel);
        panel->Visible(true);
        PanelHosting::ResumeOrActivate(panel, data);
    }
    mCurrentPanel = panel;
    update();
    WindowExtensions::AllowRedraw(this, true, true);
}

void EditorPanelView::Event_Paint(platform::Graphics &g)
{
    g.SetDrawingColor(QColor(240, 240, 240));
    g.FillRect(0, 0, g.Width(), g.Height());
    if (showBorder) {
        g.SetDrawingColor(QColor(204, 204, 204));
        g.DrawRect(0, 0, g.Width(), g.Height());
    }
    if (mCurrentPanel)
        return;
    const QImage &picture = platform::Pictures::Named(QStringLiteral("No_Editor"));
    g.DrawPicture(picture, g.Width() / 2.0 - picture.width() / 2.0, g.Height() / 2.0 - picture.height() / 2.0);
}
