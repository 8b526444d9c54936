#pragma once
#include <QString>
#include <cstdint>
#include <memory>

#include "model/TimecodeResource.h"
#include "panels/NumberedRecordPage.h"

class Resource;
class TimecodePropertiesPanel;

// The Timecode Events page: the show's timecode events, each run when the incoming timecode reaches
// its time, which is also its number and its file's name. The selected event is edited in a
// properties pane below the list.
class TimecodeEditorPanel : public NumberedPageOf<TimecodeResource> {
    Q_OBJECT
public:
    explicit TimecodeEditorPanel(QWidget *parent = nullptr);
    ~TimecodeEditorPanel() override;

    TimecodePropertiesPanel *propertiesPanel = nullptr;

    // An event number drawn as its time: 1020304 is 01:02:03:04.
    static QString TimecodeText(int64_t number);

protected:
    std::shared_ptr<Resource> ShownRecord() const override;
    void MakePanes() override;
    QString NumberText(int64_t number) const override { return TimecodeText(number); }
    QString CaptionText(int count) const override;
    QString DetailText(const std::shared_ptr<Resource> &res) const override;
    bool PaintDetail(platform::Graphics &, int, int, int) override { return false; }
    // Events have no live column.
    void RunRow(int) override {}
};
