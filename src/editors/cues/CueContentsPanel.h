#pragma once
#include <QWidget>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class CueContentsView;
class CueResource;
class ZoneResource;

// The Contents tab of the cue list: one contents view across its width, showing the cue or preset
// the list hands over. Its height follows the view's, so that the list can scroll it. It edits and
// stores nothing.
class CueContentsPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 454;
    static constexpr int kDesignHeight = 374;

    explicit CueContentsPanel(QWidget *parent = nullptr);

    std::shared_ptr<CueResource> mCue;

    std::shared_ptr<ZoneResource> zone() const;
    // Neither lays out nor repaints: the next CopyToFields with a valid cue shows the filter.
    void zone(const std::shared_ptr<ZoneResource> &value);
    // The height the tab's content needs: the view's.
    int contentHeight() const;

    virtual void Invalidate(bool eraseBackground);
    CueContentsView *ContentsView() const { return mView; }

    void ClearFields() override;
    void CopyFromFields(const QVariant &data) override;
    // data holds a std::shared_ptr<CueResource> or nothing.
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

signals:
    // After the panel took the view's new height.
    void SizeChanged();

protected:
    virtual void ContentsView_SizeChanged();
    virtual void Event_Resized();
    void resizeEvent(QResizeEvent *event) override;

private:
    CueContentsView *mView = nullptr;
};
