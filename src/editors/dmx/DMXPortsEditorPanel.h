#pragma once
#include <array>
#include <cstdint>

#include "panels/QVEditorPanel.h"

class HeadingLabel;
class QLabel;
class SuperPopupMenu;
class WarningIconCanvas;

// DMX Ports: direction, universe and output speed of ports A to D ("dmx,ports,<0..3>,..."), with
// captions and choices that follow the show's preferred model, and warnings for what the model or
// the show's universe count cannot honour. It writes the tree only when the page applies.
class DMXPortsEditorPanel : public QVEditorPanel {
    Q_OBJECT
public:
    explicit DMXPortsEditorPanel(QWidget *parent = nullptr);

    static const QString kSoloText;
    static const QString kRailText;

    int64_t mSaveDirectionA = -1;
    int64_t mSaveDirectionB = -1;
    int64_t mSaveDirectionC = -1;
    int64_t mSaveDirectionD = -1;

    // Index 0 to 3 is port A to D.
    std::array<QLabel *, 4> PortLabel{};
    std::array<SuperPopupMenu *, 4> PortDirection{};
    std::array<SuperPopupMenu *, 4> PortUniverse{};
    std::array<SuperPopupMenu *, 4> PortSpeed{};
    std::array<WarningIconCanvas *, 4> WarningIcon{};
    // The headings of the direction, universe and speed columns.
    std::array<HeadingLabel *, 3> ColumnHeading{};
    WarningIconCanvas *WarningIconMaster = nullptr;
    QLabel *WarningLabel = nullptr;
    QLabel *TitleLabel = nullptr;

    void CopyFromFields(const QVariant &data) override;
    void CopyToFields(const QVariant &data, bool refresh) override;
    void UpdatePortLabels();
    void UpdateUIState();
    // Each column as wide as its heading and its menus need, the next one beside it.
    void LayoutColumns();

protected:
    void Event_PanelWillBecomeInactive() override;

private:
    void PortMenu_UserChanged();
    void PortDirection_Change(int port);
    int64_t &SavedDirection(int port);

    int64_t mModelID = 0;
};
