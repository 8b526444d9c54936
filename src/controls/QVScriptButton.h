#pragma once
#include <QPointer>
#include <functional>

#include "platform/Canvas.h"

class QVScriptWindow;
class RuleScriptEditor;

// One command script shown on one line in a rounded green box ("None" when empty). A click opens the
// script editor under the button and what is confirmed there becomes the script (UserChanged); a
// click with Option held asks the host to run the script (TestScript).
class QVScriptButton : public platform::Canvas {
    Q_OBJECT
public:
    explicit QVScriptButton(QWidget *parent = nullptr);
    ~QVScriptButton() override;

    QString script() const { return mScript; }
    // Repaints; raises nothing.
    void script(const QString &text);
    // The editor shows its Test button.
    bool showTestScript = false;

    // The empty text asks whether a script could be run now; any other asks to run it and answers
    // whether it was sent. Without a handler: false.
    std::function<bool(const QString &script)> TestScript;

    void OpenScriptEditor();
    // text shortened with "…" to maxWidth in g's current font; "…" alone when nothing fits.
    static QString Truncate(platform::Graphics &g, const QString &text, int64_t maxWidth);

    // The open editor, if any.
    QVScriptWindow *ScriptWindow() const { return mScriptWindow; }
    // The width of the box the last paint drew.
    int64_t PreferredWidth() const { return mPreferredWidth; }
    bool Highlighted() const { return mHighlighted; }

    // The box's colours: fill, frame and text, by state.
    struct Colours {
        QColor fill;
        QColor frame;
        QColor text;
    };
    static Colours ColoursFor(bool enabled, bool pressed, bool empty);

signals:
    // The user confirmed a text in the editor, changed or not.
    void UserChanged();

protected:
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseExit();
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_Paint(platform::Graphics &g);
    virtual void ChangeScriptHandler(RuleScriptEditor *sender, const QString &text);
    virtual void ScriptEditorClosingHandler(RuleScriptEditor *window);
    virtual bool TestScriptHandler(RuleScriptEditor *sender, const QString &text);

    bool MouseDown(int x, int y) override { return Event_MouseDown(x, y); }
    void MouseExit() override { Event_MouseExit(); }
    void MouseUp(int x, int y) override { Event_MouseUp(x, y); }
    void Paint(platform::Graphics &g) override { Event_Paint(g); }

private:
    void DetachScriptWindow();

    QString mScript;
    QPointer<QVScriptWindow> mScriptWindow;
    bool mHighlighted = false;
    bool mAltKeyWasPressed = false;
    int64_t mPreferredWidth = 0;
};
