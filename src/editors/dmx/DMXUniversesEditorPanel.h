#pragma once
#include <QPointer>
#include <cstdint>

#include "panels/QVEditorPanel.h"

class DMXUniverseDetailsWindow;
class HeadingLabel;
class ListControlFillerBar;
class QLabel;
class SuperListBox;
class SuperSpriteButton;
class WarningIconCanvas;
namespace LibConfig {
class Config;
}
namespace platform {
class ContextualMenu;
class Graphics;
} // namespace platform

// Universe Patch: the entries of "dmx,universes" in the page's tree, one painted row each, with
// adding, inserting, deleting, a details window on one entry and a warning when more channels are
// patched than the show allocates.
class DMXUniversesEditorPanel : public QVEditorPanel {
    Q_OBJECT
public:
    // Settings-menu tags.
    enum SettingsTag { kInsertAbove = 1, kInsertBelow = 2, kAddOutput = 3, kEdit = 4 };
    static constexpr int64_t kMaxUniverses = 128;

    explicit DMXUniversesEditorPanel(QWidget *parent = nullptr);
    ~DMXUniversesEditorPanel() override;

    QLabel *TitleLabel = nullptr;
    SuperListBox *UniverseList = nullptr;
    SuperSpriteButton *SettingsButton = nullptr;
    SuperSpriteButton *DeleteButton = nullptr;
    SuperSpriteButton *NewButton = nullptr;
    ListControlFillerBar *ListCaption = nullptr;
    QLabel *WarningLabelYellow = nullptr;
    WarningIconCanvas *WarningIconYellow = nullptr;
    HeadingLabel *RxLabel = nullptr;
    HeadingLabel *ChanLabel = nullptr;
    HeadingLabel *UnivLabel = nullptr;
    HeadingLabel *TxLabel = nullptr;

    int univColumnX = 0;
    int univColumnWidth = 0;
    int chanColumnX = 0;
    int chanColumnWidth = 0;
    int rxColumnX = 0;
    int rxColumnWidth = 0;
    int txColumnX = 0;
    int txColumnWidth = 0;
    bool mDetailsWindowVisible = false;

    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;

    void AddNewUniverse(int64_t index, bool output);
    void DeleteSelectedUniverse();
    void DoEditSelectedRow();
    static int64_t GetTotalChannelsUsed(const LibConfig::Config &config);
    void SettingsMenuBuild(platform::ContextualMenu &base);
    void SettingsMenuAction(int64_t tag);
    void UpdateUIState();
    void LayoutColumns();

    static double GetHueForProtocol(int64_t protocol);
    static void DrawPanelBackground(platform::Graphics &g, int x, int y, int width, int height, double hue);
    bool UniverseList_CellTextPaint(platform::Graphics &g, int row, int column);
    bool UniverseList_CellBackgroundPaint(platform::Graphics &g, int row, int column);

    // The details window open on one of the rows, if any.
    DMXUniverseDetailsWindow *DetailsWindow() const;
    // An open details window hands its edits to the page, as when the user clicks away from it.
    void KeepDetails();

protected:
    void Event_PanelWillBecomeInactive() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    LibConfig::Config *Tree() const;
    void UniverseChangedHandler();
    void DetailsWindowClosingHandler();
    void DrawInputText(platform::Graphics &g, const LibConfig::Config &tree, const QString &entry, int middle);
    void DrawOutputText(platform::Graphics &g, const LibConfig::Config &tree, const QString &entry, int middle);

    QPointer<DMXUniverseDetailsWindow> mDetailsWindow;

    int64_t mAllocatedChannels = 0;
    int64_t mSelectRowAfterRebuild = -1;
};
