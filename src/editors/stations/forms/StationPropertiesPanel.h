#pragma once
#include <QColor>
#include <QList>
#include <QPointer>

#include "editors/stations/forms/StationObjectPanel.h"
#include "editors/stations/forms/ViewportChooserWindow.h"
#include "model/StationResource.h"

class CollapseGroup;
class ColorPropertyButton;
class QLabel;
class SuperCheckbox;
class SuperPopupMenu;
class SuperPushButton;
class SuperSpriteButton;
class WarningIconCanvas;
class WarningListCanvas;
namespace platform {
class ClickableLabel;
}

// The settings of one station (its station.cfg): number, name, type and counts, hub address,
// housing colour, zone, indicator colours, pages, the touch screen's viewport and web access. Rows
// that do not apply to the station's type fold away. Indicator colours are previewed on the device as
// they are chosen; Revert sends back the colours the station had when it was taken over or applied.
class StationPropertiesPanel : public StationObjectPanel {
    Q_OBJECT
public:
    explicit StationPropertiesPanel(StationFormHost *host = nullptr, QWidget *parent = nullptr);
    ~StationPropertiesPanel() override;

    static constexpr int kDesignWidth = 356;
    static constexpr int kDesignHeight = 624;

    void ClearFields() override;
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;
    void DoApply() override;
    void DoRevert() override;

    // The chooser's answer: both fields take the size as typed text, so their handlers store it.
    void SetViewportHandler(ViewportChooserWindow *window, int64_t width, int64_t height);

    // The station shown, the host's own object; none until the first station arrives.
    std::shared_ptr<StationResource> mStation;
    // The indicator colours as taken over or last applied: what Revert sends back.
    QList<QColor> mOriginalColor;
    // Set from the page before each showing: the station is new and not stored yet; its number.
    bool newResource = false;
    int64_t stationID = 0;
    // The chooser the Choose button opened last; none once it has closed.
    QPointer<ViewportChooserWindow> OpenChooser;

    QLabel *HeadingLabel1 = nullptr;
    QLabel *NameLabel = nullptr;
    QLabel *NumberLabel = nullptr;
    SuperTextField *NumberField = nullptr;
    QLabel *AddressLabel = nullptr;
    SuperTextField *AddressField = nullptr;
    QLabel *HubIDLabel = nullptr;
    SuperTextField *HubIDField = nullptr;
    ColorPropertyButton *IndicatorColors = nullptr;
    WarningIconCanvas *LocalAddressWarningIcon = nullptr;
    WarningListCanvas *WarningList = nullptr;
    QLabel *TypeLabel = nullptr;
    SuperPopupMenu *TypeMenu = nullptr;
    QLabel *ButtonsLabel = nullptr;
    SuperPopupMenu *ButtonsMenu = nullptr;
    CollapseGroup *ButtonsGroup = nullptr;
    CollapseGroup *AddressGroup = nullptr;
    QLabel *HeadingLabel2 = nullptr;
    SuperPopupMenu *ZoneMenu = nullptr;
    QLabel *ZoneLabel = nullptr;
    QLabel *IndicatorLabel = nullptr;
    SuperCheckbox *WebAccessCheckBox = nullptr;
    QLabel *HeadingLabel4 = nullptr;
    SuperTextField *PasswordKeyField = nullptr;
    platform::ClickableLabel *URLLabel = nullptr;
    CollapseGroup *PasswordGroup = nullptr;
    QLabel *PagesLabel = nullptr;
    SuperPushButton *PagesAddButton = nullptr;
    CollapseGroup *PagesGroup = nullptr;
    SuperTextField *PasswordNameField = nullptr;
    SuperCheckbox *PasswordCheckBox = nullptr;
    QLabel *PasswordLabel = nullptr;
    SuperSpriteButton *URLLinkButton = nullptr;
    QLabel *ColorLabel = nullptr;
    SuperPopupMenu *ColorMenu = nullptr;
    CollapseGroup *ColorGroup = nullptr;
    QLabel *HeadingLabel3 = nullptr;
    QLabel *ViewportLabel1 = nullptr;
    SuperTextField *ViewportWidthField = nullptr;
    QLabel *ViewportLabel2 = nullptr;
    SuperTextField *ViewportHeightField = nullptr;
    CollapseGroup *LayoutGroup = nullptr;
    QLabel *ViewportScaleLabel = nullptr;
    SuperPopupMenu *ViewportScaleMenu = nullptr;
    SuperPushButton *ViewportChooseButton = nullptr;

    // The zone menu's rows for a station's zone among the show's zones, and the value chosen.
    static QString ZoneRows(const QStringList &zones, const QString &zone, int64_t &chosen);

signals:
    // The user asked for pages; the page turns the station into one with pages.
    void AddPagesAction();

private:
    void CreateControls();
    void PopulateUIWithData(const std::shared_ptr<StationResource> &station);
    // The page's state for the station about to be shown.
    void TakeHostState();
    void Changed();
    // taken, after telling the user when the station could not take a text.
    bool TookText(bool taken, const QString &key);
    QString WebAddress() const;
    void OpenWebAddress();

    void NameField_TextChange();
    void NumberField_TextChange();
    void AddressField_TextChange();
    void HubIDField_TextChange();
    void IndicatorColors_UserChanged();
    void TypeMenu_UserChanged();
    void ButtonsMenu_UserChanged();
    void ZoneMenu_UserChanged();
    void WebAccessCheckBox_UserChanged();
    void PasswordKeyField_TextChange();
    void PagesAddButton_Action();
    void PasswordNameField_TextChange();
    void PasswordCheckBox_UserChanged();
    void ColorMenu_UserChanged();
    void ViewportWidthField_TextChange();
    void ViewportHeightField_TextChange();
    void ViewportScaleMenu_UserChanged();
    void ViewportChooseButton_Action();
};
