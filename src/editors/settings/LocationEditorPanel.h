#pragma once
#include <cstdint>

#include "panels/QVConfigEditorPanel.h"

class ModifierKeyDetector;
class QLabel;
class SuperPopupMenu;
class SuperPushButton;
class SuperSeparator;
class SuperTextField;
namespace platform {
class Canvas;
}

// The Location page: the device's latitude and longitude, from which it works out sunrise and
// sunset, entered as degrees, minutes and seconds or as decimal degrees; the two forms follow each
// other. A button shows the position on a map site (another one while Option is held).
class LocationEditorPanel : public QVConfigEditorPanel {
    Q_OBJECT
public:
    explicit LocationEditorPanel(QWidget *parent = nullptr);

    QLabel *TitleLabel = nullptr;
    SuperPopupMenu *LatDegreesMenu = nullptr;
    SuperPopupMenu *LatMinutesMenu = nullptr;
    SuperPopupMenu *LatSecondsMenu = nullptr;
    SuperTextField *LatRemainderField = nullptr;
    SuperPopupMenu *LatDirectionMenu = nullptr;
    SuperPopupMenu *LonDegreesMenu = nullptr;
    SuperPopupMenu *LonMinutesMenu = nullptr;
    SuperPopupMenu *LonSecondsMenu = nullptr;
    SuperTextField *LonRemainderField = nullptr;
    SuperPopupMenu *LonDirectionMenu = nullptr;
    SuperTextField *DecLatField = nullptr;
    SuperTextField *DecLonField = nullptr;
    SuperPushButton *ApplyButton = nullptr;
    SuperPushButton *RevertButton = nullptr;
    SuperPushButton *MapButton = nullptr;
    ModifierKeyDetector *KeyDetector = nullptr;
    SuperPushButton *TimeAndDateSearchButton = nullptr;

    double latitude = 0;
    double longitude = 0;

    struct DMS {
        int64_t degrees = 0;
        int64_t minutes = 0;
        int64_t seconds = 0;
        int64_t remainder = 0;
        int64_t direction = 0;
    };
    static DMS DecimalToDMS(double value);
    void UpdateDMS(double latitudeValue, double longitudeValue);
    void UserChangedDMS();

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;

protected:
    void Event_TouchedChanged(bool value) override;

private:
    void Event_PanelDidBecomeActive_Location();
    void FillMenus();
    double CoordinateFromDMS(SuperPopupMenu *degrees, SuperPopupMenu *minutes, SuperPopupMenu *seconds,
                             SuperTextField *remainder, SuperPopupMenu *direction, double current) const;
    void ShowDMS(double value, SuperPopupMenu *degrees, SuperPopupMenu *minutes, SuperPopupMenu *seconds,
                 SuperTextField *remainder, SuperPopupMenu *direction);
    void MapButton_Action();

    platform::Canvas *IconCanvas = nullptr;
};
