#pragma once
#include "panels/QVEditorPanel.h"

class QLabel;
class SuperPopupMenu;
class SuperTextField;

// One playback's name and default mode, under "dmx,playbacks,<index>," of the page's tree; the index
// is the panel's data.
class DMXPlaybackEditorPanel : public QVEditorPanel {
    Q_OBJECT
public:
    explicit DMXPlaybackEditorPanel(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    SuperTextField *NameField = nullptr;
    SuperPopupMenu *ModePopup = nullptr;
    QLabel *TitleLabel = nullptr;

    QString propertyPath() const;

    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;

protected:
    void Event_PanelWillBecomeInactive() override;

private:
    void NameField_TextChange();
    void ModePopup_UserChanged();

    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
};
