// Cue stacks and zones. Temporary bodies: they do nothing until that code is written.
#include "editors/cues/CuesEditorPanel.h"

#include "model/ZoneResource.h"
#include "platform/MenuItem.h"

std::optional<platform::MenuItem> CuesEditorPanel::SettingsButton_BuildMenu()
{
    return std::nullopt;
}
void CuesEditorPanel::SettingsButton_MenuAction(const platform::MenuItem &) {}
void CuesEditorPanel::AddNewCueStackShowDialog() {}
void CuesEditorPanel::CreateNewCueStackHandler(NewCueStackWindow *, const QString &) {}
void CuesEditorPanel::CreateEmptyZone(const QString &) {}
void CuesEditorPanel::RenameCueStackShowDialog(const QString &) {}
void CuesEditorPanel::RenameCueStackHandler(RenameCueStackWindow *, const QString &, const QString &) {}
void CuesEditorPanel::DeleteCueStackShowDialog(const QString &) {}
void CuesEditorPanel::DeleteCueStackHandler(DeleteCueStackWindow *, const QString &) {}
void CuesEditorPanel::ZoneUpdatedHandler(CueZonePanel *, const std::shared_ptr<ZoneResource> &, bool) {}
