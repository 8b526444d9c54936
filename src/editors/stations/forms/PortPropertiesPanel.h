#pragma once
#include "editors/stations/forms/StationObjectPanel.h"
#include "model/PortResource.h"

class QLabel;
class SuperCheckbox;
class SuperPopupMenu;

// One serial port of a station: name, line speed, data format, echo and reply, receive protocol.
// The hub protocol runs at a fixed line setting: choosing it stores that setting, and showing a
// port of that protocol shows it, without writing.
class PortPropertiesPanel : public StationObjectPanel {
    Q_OBJECT
public:
    explicit PortPropertiesPanel(StationFormHost *host = nullptr, QWidget *parent = nullptr);

    void ClearFields() override;
    void CopyToFields(const QVariant &data, bool refresh) override;

    static constexpr int64_t kHubProtocol = 3;
    static constexpr int64_t kHubBaud = 38400;

    std::shared_ptr<PortResource> mPort;

    QLabel *Label1 = nullptr;
    QLabel *TitleLabel = nullptr;
    QLabel *Label2 = nullptr;
    SuperPopupMenu *BaudMenu = nullptr;
    QLabel *Label3 = nullptr;
    SuperPopupMenu *FormatMenu = nullptr;
    SuperCheckbox *EchoCheckbox = nullptr;
    SuperCheckbox *ReplyCheckbox = nullptr;
    QLabel *Label4 = nullptr;
    SuperPopupMenu *ProtocolMenu = nullptr;

private:
    void PopulateUIWithData();
    void Changed();
};
