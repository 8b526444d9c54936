#include "editors/cues/CueContentsPanel.h"

#include <QPalette>
#include <QResizeEvent>

#include "editors/cues/CueContentsView.h"
#include "editors/cues/CueVariant.h"
#include "model/CueResource.h"
#include "model/ZoneResource.h"
#include "platform/Anchors.h"
#include "platform/WindowControls.h"

CueContentsPanel::CueContentsPanel(QWidget *parent) : QWidget(parent)
{
    platform::WindowControls::MarkAsContainer(this);
    resize(kDesignWidth, kDesignHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(palette);
    setAutoFillBackground(true);

    mView = new CueContentsView(this);
    mView->setObjectName(QStringLiteral("ContentsView"));
    mView->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    platform::Anchors::Lock(mView, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
    connect(mView, &CueContentsView::SizeChanged, this, &CueContentsPanel::ContentsView_SizeChanged);
}

std::shared_ptr<ZoneResource> CueContentsPanel::zone() const
{
    return mView->zone;
}

void CueContentsPanel::zone(const std::shared_ptr<ZoneResource> &value)
{
    mView->zone = value;
}

int CueContentsPanel::contentHeight() const
{
    return mView->height();
}

void CueContentsPanel::Invalidate(bool)
{
    update();
}

void CueContentsPanel::ClearFields()
{
    mCue.reset();
    mView->cue(nullptr);
}

void CueContentsPanel::CopyFromFields(const QVariant &)
{
}

void CueContentsPanel::CopyToFields(const QVariant &data, bool refresh)
{
    const std::shared_ptr<CueResource> given = CueVariant::CueOf(data);
    if (!refresh)
        mCue = given;
    if (!given || !mCue || !mCue->valid) {
        ClearFields();
        return;
    }
    mView->cue(mCue);
}

void CueContentsPanel::FocusPanel()
{
}

void CueContentsPanel::ContentsView_SizeChanged()
{
    resize(width(), mView->height());
    emit SizeChanged();
}

void CueContentsPanel::Event_Resized()
{
    mView->CalcLayout();
}

void CueContentsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The first show delivers the size the panel was made with: no new width, nothing to lay out.
    if (event->oldSize().isValid() && event->oldSize().width() != event->size().width())
        Event_Resized();
}
