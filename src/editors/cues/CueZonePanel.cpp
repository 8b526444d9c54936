#include "editors/cues/CueZonePanel.h"

CueZonePanel::CueZonePanel(PageHost *editorWindow, const QString &zoneName, QWidget *parent)
    : QWidget(parent), mEditorWindow(editorWindow), mZoneName(zoneName)
{
    resize(580, 240);
}

// With nothing edited the tab reports itself untouched when it opens, and has nothing to store when
// it closes.
void CueZonePanel::PanelDidOpen()
{
    emit OverrideTouched(this, false, false);
}

void CueZonePanel::PanelWillClose()
{
    emit OverrideTouched(this, false, true);
}

void CueZonePanel::DoApply()
{
    emit OverrideTouched(this, false, false);
}

void CueZonePanel::DoRevert()
{
    emit OverrideTouched(this, false, false);
}
