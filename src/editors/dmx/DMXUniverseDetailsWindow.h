#pragma once
#include <QDialog>
#include <cstdint>
#include <memory>

#include "model/LibConfig.h"

class QLabel;
class QWindow;
class SuperCheckbox;
class SuperPopupMenu;
class SuperPushButton;
class SuperSeparator;
class SuperTextField;
namespace LibConfig {
class Config;
}

// The editor of one entry of the universe patch: its name and channel count, how the universe is
// received (Input) and sent (Output). It edits the page's tree in place under its key prefix, and
// only when applied: by OK, Return, or losing activation. Cancel and Escape write nothing. It tells
// its opener through Changed (the entry was written) and Closing (once, whatever closed it).
class DMXUniverseDetailsWindow : public QDialog {
    Q_OBJECT
public:
    DMXUniverseDetailsWindow(std::shared_ptr<LibConfig::Config> config, const QString &path, int64_t centerX,
                             int64_t top, QWidget *parent = nullptr);
    ~DMXUniverseDetailsWindow() override;

    std::shared_ptr<LibConfig::Config> mConfig;
    QString mPath;

    SuperPopupMenu *RxProtocolMenu = nullptr;
    QLabel *RxProtocolLabel = nullptr;
    SuperTextField *RxUniverseField = nullptr;
    SuperTextField *TxAddressField = nullptr;
    SuperTextField *ChannelsField = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *RxLabel = nullptr;
    QLabel *TxLabel = nullptr;
    QLabel *RxUniverseLabel = nullptr;
    QLabel *RxPortLabel = nullptr;
    SuperPopupMenu *RxPortMenu = nullptr;
    SuperPopupMenu *TxProtocolMenu = nullptr;
    QLabel *TxProtocolLabel = nullptr;
    SuperTextField *TxUniverseField = nullptr;
    QLabel *TxUniverseLabel = nullptr;
    QLabel *TxPortLabel = nullptr;
    SuperPopupMenu *TxPortMenu = nullptr;
    QLabel *TxAddressLabel = nullptr;
    SuperSeparator *SuperSeparator1 = nullptr;
    SuperCheckbox *TxChromasicCheckbox = nullptr;
    SuperCheckbox *TxSyncCheckbox = nullptr;
    QLabel *Label21 = nullptr;
    SuperTextField *NameField = nullptr;
    SuperPopupMenu *TxPriorityMenu = nullptr;
    QLabel *TxArtAddrLabel = nullptr;
    SuperPopupMenu *TxArtNetMenu = nullptr;
    SuperPopupMenu *TxArtSubMenu = nullptr;
    SuperPopupMenu *TxArtUnivMenu = nullptr;
    QLabel *TxModeLabel = nullptr;
    SuperPopupMenu *TxModeMenu = nullptr;
    SuperCheckbox *TxUniverseAnyCheckbox = nullptr;
    SuperCheckbox *RxUniverseAnyCheckbox = nullptr;
    QLabel *RxArtAddrLabel = nullptr;
    SuperPopupMenu *RxArtNetMenu = nullptr;
    SuperPopupMenu *RxArtSubMenu = nullptr;
    SuperPopupMenu *RxArtUnivMenu = nullptr;
    QLabel *TxPriorityLabel = nullptr;
    SuperSeparator *SuperSeparator2 = nullptr;
    SuperPushButton *OKButton = nullptr;
    SuperPushButton *CancelButton = nullptr;
    QLabel *RxPriorityLabel1 = nullptr;
    SuperPopupMenu *RxPriorityMenu1 = nullptr;
    QLabel *RxPriorityLabel2 = nullptr;
    SuperPopupMenu *RxPriorityMenu2 = nullptr;
    QLabel *TxChannelsLabel1 = nullptr;
    QLabel *TxChannelsLabel2 = nullptr;
    SuperTextField *TxChannelsField1 = nullptr;
    SuperTextField *TxChannelsField2 = nullptr;

    void AdjustWindowHeight();
    void DisplayRxProtocol(int64_t protocol);
    void DisplayTxProtocol(int64_t protocol);
    // Writes the window's values into the tree as one change; false, with the tree as it was and
    // the user told, when the tree refused one of them.
    bool DoApply();
    QString FindParentPath(const QString &path) const;
    uint32_t FindPreviousIP() const;
    void PopulateUIFromConfig();

    // What losing activation does (apply, then close); also the tests' and the opener's way to do it.
    void Deactivate();
    // Closes without writing anything, as Cancel does.
    void CloseWithoutApplying();

signals:
    void Changed();
    void Closing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void OKButton_Action();
    void CancelButton_Action();
    void RxProtocolMenu_UserChanged();
    void TxProtocolMenu_UserChanged();
    void TxModeMenu_UserChanged();
    void TxUniverseAnyCheckbox_UserChanged();
    void RxUniverseAnyCheckbox_UserChanged();
    void RxPriorityMenu1_UserChanged();
    void RxPriorityMenu2_UserChanged();
    void PlaceBottomControls();
    void FocusWindowChanged(QWindow *now);
    void LoseActivation();
    bool IsOwnWindow(const QWindow *window) const;
    bool OwnMenuOpen() const;

    int64_t ReadInt(const char *key, int64_t fallback) const;
    QString ReadString(const char *key) const;
    void WriteValues();
    void WriteInt(const char *key, int64_t value);
    void WriteText(const char *key, const QString &value);
    void Remove(std::initializer_list<const char *> keys);

    // Set once the window is on its way out: nothing applies after Cancel, Escape or a first apply.
    bool mClosing = false;
    bool mClosingRaised = false;
    // The last apply was refused: losing activation no longer applies.
    bool mRefused = false;
    // Losing activation counts only once the window has had it.
    bool mWasActive = false;
    // A list of its own menus opened since the window last had activation: activation that passes
    // through no window on its way back from there is no loss.
    bool mAwayInOwnMenu = false;
    // The change being written by WriteValues.
    LibConfig::Change *mChange = nullptr;
};
