#pragma once
#include <QPointer>
#include <QString>

#include "panels/QVConfigEditorPanel.h"

class EditorPanelScrollContainer;
class QLabel;
class SuperListBox;
class SuperPushButton;
namespace platform {
class Canvas;
class Graphics;
}

// The General settings page: the sections of /show.cfg in a list, the chosen one beside it. A
// section keeps nothing of its own; it edits this page's tree and sets this page's touched flag.
class GeneralEditorPanel : public QVConfigEditorPanel {
    Q_OBJECT
public:
    explicit GeneralEditorPanel(QWidget *parent = nullptr);

    QLabel *TitleLabel = nullptr;
    SuperListBox *SettingListBox = nullptr;
    EditorPanelScrollContainer *ScrollView = nullptr;
    SuperPushButton *RevertButton = nullptr;
    SuperPushButton *ApplyButton = nullptr;

    // The section shown; none until a row is chosen.
    QPointer<QVEditorPanel> mPanel;

    // A new section for the row of that name, or none.
    static QVEditorPanel *GetPanelForRow(const QString &name);
    void BuildSourceList();
    void ApplyChanges() override;
    void DoRevert();
    void CopyFromFields(const QVariant &data) override;
    void CopyToFields(const QVariant &data, bool refresh) override;

protected:
    void Event_PanelWillBecomeInactive() override;
    void Event_TouchedChanged(bool value) override;

private:
    void Event_PanelDidBecomeActive_General();
    void SettingListBox_UserChanged();
    bool SettingListBox_CellBackgroundPaint(platform::Graphics &g, int row, int column);
    bool SettingListBox_CellTextPaint(platform::Graphics &g, int row, int column);

    platform::Canvas *IconCanvas = nullptr;
};
