// The tab panels of the record shown: one exists at a time, made when its tab is shown and closed when
// another is.
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CueContentsPanel.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "model/ZoneResource.h"
#include "panels/CueZonePanel.h"
#include "panels/RecordListController.h"
#include "panels/ScrollContainer.h"

namespace {

QVariant CueTabRecord(const std::shared_ptr<CueResource> &cue)
{
    return cue ? QVariant::fromValue(std::shared_ptr<Resource>(cue)) : QVariant();
}

// A tab panel goes later, not at once: its own handler may be on the stack that closes it.
template <typename Panel> void CloseCueTabPanel(Panel *&panel)
{
    if (!panel)
        return;
    panel->hide();
    panel->deleteLater();
    panel = nullptr;
}

} // namespace

void CuesEditorPanel::ShowTabPanel(int index)
{
    // A cue page has no zone: its Apply would write the default zone and reload every zone.
    if (mCueIdiom && index == kZoneSettingsTab)
        index = kGeneralTab;
    for (int tab = 0; tab < kTabCount; ++tab)
        mTabs.At(tab)->SetValue(tab == index);
    if (mCue)
        mCue->newResource = mPending.Number() >= 0;
    if (index != kZoneSettingsTab && mZonePanel) {
        // The tab stores its edits as it closes, but nothing is stored into a zone whose folder has gone.
        if (folderGone())
            OverrideTouchedHandler(mZonePanel, false, true);
        else
            mZonePanel->PanelWillClose();
        // Its zone may still be on its way: once closed, it no longer holds Apply and Revert.
        disconnect(mZonePanel, &CueZonePanel::OverrideTouched, this, nullptr);
    }
    const QVariant record = CueTabRecord(mCue);

    if (index == kGeneralTab) {
        if (!mPropertiesPanel) {
            mPropertiesPanel = new CuePropertiesPanel(mCueIdiom, hostFace<StackAndZoneLists>());
            connect(mPropertiesPanel, &CuePropertiesPanel::DataChanged, this,
                    [this](CuePropertiesPanel *sender, const std::shared_ptr<Resource> &changed, bool refresh) {
                        DataChangedHandler(sender, changed, refresh);
                    });
            CuePropertiesPanel *properties = mPropertiesPanel;
            mPropertiesPanel->TestScript = [this, properties](const QString &script) {
                return TestScriptHandler(properties, script);
            };
            connect(mPropertiesPanel, &CuePropertiesPanel::SizeChanged, this,
                    [this](CuePropertiesPanel *sender) { PropertiesSizeChangedHandler(sender); });
            // The embedding grows the content height to the form; its later size changes set it.
            mScrollView->EmbedPanel(mPropertiesPanel, 0, 0, true);
        }
        mPropertiesPanel->CopyToFields(record, false);
    } else {
        CloseCueTabPanel(mPropertiesPanel);
    }

    if (index == kContentsTab) {
        if (!mContentsPanel) {
            mContentsPanel = new CueContentsPanel;
            connect(mContentsPanel, &CueContentsPanel::SizeChanged, this,
                    [this, panel = mContentsPanel] { ContentSizeChangedHandler(panel); });
            mScrollView->EmbedPanel(mContentsPanel, 0, 0, true);
            mScrollView->contentHeight(mContentsPanel->contentHeight());
        }
        mContentsPanel->zone(mZone);
        mContentsPanel->CopyToFields(record, false);
    } else {
        CloseCueTabPanel(mContentsPanel);
    }

    if (index == kCaptureTab) {
        if (!mCapturePanel) {
            mCapturePanel = new CueCapturePanel(mCueIdiom, deviceLink(), mStackName, hostFace<CommandLine>(),
                                                hostFace<ShowConfiguration>());
            mScrollView->EmbedPanel(mCapturePanel, 0, 0, true);
            mScrollView->contentHeight(mCapturePanel->contentHeight());
        }
        mCapturePanel->CopyToFields(record, false);
        mCapturePanel->ChangeTouchedState(touched(), mPending.Number() >= 0);
    } else {
        CloseCueTabPanel(mCapturePanel);
    }

    if (index == kZoneSettingsTab) {
        if (!mZonePanel) {
            mZonePanel = new CueZonePanel(hostFace<ShowConfiguration>(), hostFace<ShowFileRequests>(),
                                          hostFace<ZoneListLink>(), mStackName);
            connect(mZonePanel, &CueZonePanel::OverrideTouched, this, &CuesEditorPanel::OverrideTouchedHandler);
            connect(mZonePanel, &CueZonePanel::ZoneUpdated, this, &CuesEditorPanel::ZoneUpdatedHandler);
            mZonePanel->stackName = mStackName;
            mZonePanel->PanelDidOpen();
            mScrollView->EmbedPanel(mZonePanel, 0, 0, true);
            mScrollView->contentHeight(mZonePanel->contentHeight());
        }
        mZonePanel->CopyToFields(record, false);
    } else {
        CloseCueTabPanel(mZonePanel);
    }
}

void CuesEditorPanel::ShowGeneralTab()
{
    if (!mTabs.At(kGeneralTab)->Value())
        ShowTabPanel(kGeneralTab);
}

bool CuesEditorPanel::TestScriptHandler(QWidget *sender, const QString &script)
{
    Q_UNUSED(sender)
    return mRecords->TestScript(script);
}

void CuesEditorPanel::Invalidate(bool eraseBackground)
{
    Q_UNUSED(eraseBackground)
    QVEditorPanel::Invalidate(false);
}

void CuesEditorPanel::Refresh(bool eraseBackground)
{
    Q_UNUSED(eraseBackground)
    QVEditorPanel::Refresh(false);
}
