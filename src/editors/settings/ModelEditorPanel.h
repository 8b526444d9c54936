#pragma once
#include <cstdint>

#include "panels/QVConfigEditorPanel.h"

class QLabel;
class SuperListBox;
class SuperPushButton;
namespace platform {
class Canvas;
class Graphics;
}

// The Hardware page: the device model the show is made for ("preferredModel" of /show.cfg), one of
// four models or the generic device, chosen by the check box of its row.
class ModelEditorPanel : public QVConfigEditorPanel {
    Q_OBJECT
public:
    explicit ModelEditorPanel(QWidget *parent = nullptr);

    QLabel *TitleLabel = nullptr;
    SuperListBox *ModelList = nullptr;
    SuperPushButton *RevertButton = nullptr;
    SuperPushButton *ApplyButton = nullptr;

    void AddModelsToList();
    void DoSelectModel(int64_t model);
    void DoSelectRow(int row);
    int64_t GetSelectedModel() const;
    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;

protected:
    void Event_TouchedChanged(bool value) override;
    void ReferTo(const LibConfig::Config &held) override;

private:
    void CheckOnly(int row);
    void RowPicture(platform::Graphics &g, int row);
    void RowDescription(platform::Graphics &g, int row);

    platform::Canvas *IconCanvas = nullptr;
    QLabel *DescriptionLabel = nullptr;
    // As last read (-1 when missing) or written.
    int64_t mOriginalModel = 0;
    // The checked row stands for a stored value the list does not have, which the user has not
    // replaced by picking a row.
    bool mStandsForUnlisted = false;
};
