#pragma once
#include <QString>
#include <cstdint>

#include "platform/Canvas.h"

// One line of text in a pill that opens its editor below itself when clicked; shared by the date and
// hourly-schedule buttons of a timer.
class PillButton : public platform::Canvas {
    Q_OBJECT
public:
    bool Highlighted() const { return mHighlighted; }
    int64_t PreferredWidth() const { return mPreferredWidth; }

    // The longest beginning of text that fits maxWidth with an ellipsis, or text itself when it fits.
    QString Truncate(platform::Graphics &g, const QString &text, int64_t maxWidth) const;

protected:
    explicit PillButton(QWidget *parent);

    virtual void OpenEditor() = 0;
    virtual bool EditorOpen() const = 0;
    // The editor has gone: the pill shows at rest again.
    void EditorClosed();
    // Draws the pill as wide as text needs (at most the control), in hue; a placeholder text is
    // drawn faint. Sets the preferred width.
    void DrawPill(platform::Graphics &g, const QString &text, double hue, bool placeholder);

    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseExit();
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_Paint(platform::Graphics &g) = 0;

    bool MouseDown(int x, int y) override { return Event_MouseDown(x, y); }
    void MouseExit() override { Event_MouseExit(); }
    void MouseUp(int x, int y) override { Event_MouseUp(x, y); }
    void Paint(platform::Graphics &g) override { Event_Paint(g); }

private:
    bool mHighlighted = false;
    int64_t mPreferredWidth = 0;
};
