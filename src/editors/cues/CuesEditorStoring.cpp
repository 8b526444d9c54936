// Editing and storing. Temporary bodies: they do nothing until the storing code is written.
#include "editors/cues/CuesEditorPanel.h"

#include "model/Resource.h"

void CuesEditorPanel::FILE_ReceiveACK(const QString &, qint64, const QVariant &) {}
void CuesEditorPanel::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) {}
void CuesEditorPanel::FILE_ReceiveError(qint64, const QString &, const QVariant &) {}
void CuesEditorPanel::FILE_ReceiveObjectData(const QVariant &, const QVariant &) {}
void CuesEditorPanel::DataChangedHandler(QWidget *, const std::shared_ptr<Resource> &, bool) {}
void CuesEditorPanel::OverrideTouchedHandler(CueZonePanel *, bool, bool) {}
void CuesEditorPanel::ApplyButton_Action() {}
void CuesEditorPanel::RevertButton_Action() {}
void CuesEditorPanel::DoApply(int) {}
void CuesEditorPanel::UpdateTouched(bool) {}
void CuesEditorPanel::ClearRecordFields() {}
void CuesEditorPanel::CopyFromFields(const std::shared_ptr<Resource> &) {}
void CuesEditorPanel::CopyToFields(const std::shared_ptr<Resource> &, bool) {}
