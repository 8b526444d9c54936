#pragma once
#include <QColor>
#include <QList>
#include <QPointer>
#include <array>

#include "editors/settings/SettingsSectionPanel.h"

class ColorPropertyButton;
class QLabel;
class QTimer;

// The "Indicators" section: the show's default station indicator colours, eight states with their
// flash patterns. A pick is sent to the device at once; Revert sends back what the device was given
// since the last load; one 125 ms timer steps every button's flash preview while the section is active.
class IndicatorsSettingsPanel : public SettingsSectionPanel {
    Q_OBJECT
public:
    static constexpr int kIndicatorCount = 8;

    explicit IndicatorsSettingsPanel(QWidget *parent = nullptr);
    ~IndicatorsSettingsPanel() override;

    // The member of the control set with that index, or none.
    ColorPropertyButton *Indicator(int index) const;

    // Per member: the value it was loaded with (or last applied), and the value last loaded or sent.
    std::array<QColor, kIndicatorCount> mOriginalColor{};
    std::array<QColor, kIndicatorCount> mLastColor{};
    // The flash preview's timer; exists only while the section is active.
    QPointer<QTimer> mTimer;

    void InitColorControl(ColorPropertyButton *button, const QString &caption);
    void UpdateOffColors();
    // One step of the flash preview of every member.
    void TimerAction();

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;
    void DoApply() override;
    void DoRevert() override;

protected:
    void Event_PanelDidBecomeActive() override;
    void Event_PanelWillBecomeInactive() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Indicator_UserChanged(int index);
    void StopTimer();

    QList<ColorPropertyButton *> mIndicators;

    QLabel *SectionLabel = nullptr;
};
