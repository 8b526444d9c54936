/*
 * Declares what an owner can set on the bar, the signals it listens to and the state behind them.
 * The owner fills the plain fields and attaches controls, and the methods turn that into entries
 * in parallel lists, limits and a proportion. The orientation and the opening measurements are
 * taken at initialisation, which the first opening or attaching starts, so limits of the owner's
 * own belong before it. The attached controls are only referred to, through guarded pointers, and
 * not owned.
 */
#pragma once
#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/Graphics.h"
#include "platform/Openable.h"

// A splitter bar that the user drags to move, resize, hide and show the controls attached on either
// side of it, within limits that keep room for them. Positions are in the coordinates of the bar's
// window (or embedded container panel). It is drawn and driven like a canvas, but derives from
// QWidget itself: its owner events (MouseDown, Paint...) carry the canvas hooks' names.
class SmartSplitter : public QWidget, public platform::Openable {
    Q_OBJECT
public:
    explicit SmartSplitter(QWidget *parent = nullptr);
    ~SmartSplitter() override;

    // What the splitter keeps for one attached control.
    struct Attachment {
        QWidget *control = nullptr;
        // Left of a vertical bar or above a horizontal one, as the control stood when attached.
        bool behind = false;
        int64_t size = 0;
        int64_t minSizeVisible = 0;
        bool normallyVisible = false;
        bool shouldCenter = false;
        bool shouldMove = false;
        bool shouldResize = false;
    };
    int AttachedCount() const { return int(attachedControl.size()); }
    // index must be from 0 to AttachedCount() - 1. The answer is a copy, so changing it does not
    // reach the splitter, and its control is null if the widget has since been deleted.
    Attachment AttachedAt(int index) const;
    QWidget *MinAttachedControl() const { return minAttachedControl; }
    QWidget *MaxAttachedControl() const { return maxAttachedControl; }
    // False until initialisation compares width and height: a bar of 8 by 300 is vertical and
    // travels left and right, unless SwapOrientation turns that round.
    bool IsVertical() const { return isVertical; }
    bool AtMinLimit() const { return atMinLimit; }
    bool AtMaxLimit() const { return atMaxLimit; }
    bool Concealed() const { return conceal; }

    // A value other than 0 counts as the owner's if it is there at initialisation. An unset
    // MaxLimit starts as the window's size less the bar's own.
    int64_t MinLimit = 0;
    int64_t MaxLimit = 0;
    // While not given by the owner, these grow to the largest offset suggested for a control
    // attached on their side. A negative one is raised to 0 at initialisation.
    int64_t MinLimitOffset = 0;
    int64_t MaxLimitOffset = 0;
    bool StopAtMinOffset = false;
    bool StopAtMaxOffset = false;
    bool StayProportional = false;
    bool DisableLiveDrag = false;
    // Initialisation sets this and showWarningsDialogs to false, so a value given earlier is lost;
    // an Open handler is the first place where it lasts.
    bool doNotAttachEmbeddedControls = false;
    bool showWarningsDialogs = false;
    int64_t handleCount = 0;
    bool handleDimple = false;
    bool handleLarge = false;

    virtual void attach(QWidget *control);
    virtual void attachNearbyControls(int64_t distance);
    virtual void behave();
    virtual void moveDistance(int64_t distance, bool forced);
    virtual int64_t position() const;
    virtual double proportion() const { return proportionValue; }
    virtual void resetPosition();
    virtual void setAttachedControlMinSizeVisible(QWidget *control, int64_t size);
    virtual void setAttachedControlNormallyVisible(QWidget *control, bool value);
    virtual void setAttachedControlShouldCenter(QWidget *control, bool value);
    virtual void setAttachedControlShouldMove(QWidget *control, bool value);
    virtual void setAttachedControlShouldResize(QWidget *control, bool value);
    virtual void setConceal(bool value);
    virtual void setDebug(bool value);
    virtual void setHandleType(int64_t type);
    virtual void setMaxAttachedControl(QWidget *control, bool onlyIfFarther);
    virtual void setMaxLimit(int64_t value);
    virtual void setMaxLimitOffset(int64_t value);
    // Keeps a call with a plain int clear: a literal 0 would otherwise fit int64_t and a null
    // QWidget pointer equally well, and the call would not compile.
    void setMaxLimitOffset(int value) { setMaxLimitOffset(int64_t(value)); }
    virtual void setMaxLimitOffset(QWidget *control);
    virtual void setMinAttachedControl(QWidget *control, bool onlyIfFarther);
    virtual void setMinLimit(int64_t value);
    virtual void setMinLimitOffset(int64_t value);
    void setMinLimitOffset(int value) { setMinLimitOffset(int64_t(value)); }
    virtual void setMinLimitOffset(QWidget *control);
    virtual void setPosition(int64_t value);
    // A number is expected; with the warnings on, anything else is refused with a message.
    virtual void setProportion(const QVariant &value);
    virtual void unAttach(QWidget *control, bool silent);
    virtual void unAttachAllControls();

    // Raised at an accepted press, after the splitter has noted where it began. The press stays the
    // splitter's whatever the owner answers: the drag and the release that follow move the bar.
    std::function<bool(int x, int y)> MouseDown;

signals:
    // Raised when the bar closes, from the destructor at the latest; the lists have been emptied
    // by then.
    void Close();
    void MouseDrag(int x, int y);
    void MouseEnter();
    void MouseUp(int x, int y);
    void Moved(int64_t distance);
    // Raised in the middle of initialisation, before the limits are worked out. Attaching a
    // control here replaces the automatic choice of neighbours.
    void Open();
    void Paint(platform::Graphics &g);
    void UserMoved(int64_t distance);

protected:
    virtual void Event_Close();
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_Open();
    virtual void Event_Paint(platform::Graphics &g);

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

    bool SwapOrientation = false;
    bool minLimitPropSet = false;
    bool minLimitOffsetPropSet = false;
    double proportionValue = 0;
    double proportionAtOpen = 0;
    // Measured at initialisation along the way the bar travels: x and width for a vertical bar, y
    // and height for a horizontal one.
    int64_t positionAtOpen = 0;
    int64_t windowSizeAtOpen = 0;
    int64_t windowSizeLast = 0;
    bool mouseDownTriggered = false;
    int64_t mouseDownX = 0;
    int64_t mouseDownY = 0;
    int64_t positionAtMouseDown = 0;

private:
    void adjustAttachedControls(int64_t distance, bool forced);
    void assignCursor();
    void assignLimits();
    bool controlCommonlyHasEmbeddedControls(const QWidget *control) const;
    void drawBar(platform::Graphics &g, int x, int y);
    void drawDimple(platform::Graphics &g, int x, int y);
    void drawHandle(platform::Graphics &g);
    void initializeColors();
    void initializeSmartSplitter();
    void refreshDebugCanvas(bool) {}
    int64_t suggestMinSizeControlShouldBeVisible(const QWidget *control) const;
    int64_t suggestOffsetSizeForControl(const QWidget *control) const;
    bool suggestWhetherControlShouldResize(const QWidget *control) const;
    void warningForControlNotAttached(QWidget *control, const QString &methodName);
    bool warningIfNonAttached(const QString &methodName);

    QWidget *Window() const;
    int64_t WindowSize() const;
    int64_t Near(const QWidget *control) const;
    int64_t Size(const QWidget *control) const;
    int IndexOf(const QWidget *control) const;
    bool Usable() const;

    bool isVertical = false;
    bool initializedSmartSplitter = false;
    // Set while initialisation runs, so that attach, which starts it, can be called from within
    // without starting it over.
    bool initializingSmartSplitter = false;
    bool closed = false;
    bool pressClaimed = false;

    // The eight lists share one index and must grow and shrink together. The pointers are guarded:
    // a deleted control turns null but keeps its place, so a reader has to expect null.
    QList<QPointer<QWidget>> attachedControl;
    QList<bool> attachedControlBehind;
    QList<int64_t> attachedControlSize;
    QList<int64_t> attachedControlMinSizeVisible;
    QList<bool> attachedControlNormallyVisible;
    QList<bool> attachedControlShouldCenter;
    QList<bool> attachedControlShouldMove;
    QList<bool> attachedControlShouldResize;
    QPointer<QWidget> minAttachedControl;
    QPointer<QWidget> maxAttachedControl;

    bool maxLimitPropSet = false;
    bool maxLimitOffsetPropSet = false;
    bool atMinLimit = false;
    bool atMaxLimit = false;
    // The positions that stand for the proportions 0 and 1; when they are equal, the proportion at
    // opening is 0.
    int64_t proportionMin = 0;
    int64_t proportionMax = 0;

    bool conceal = false;
    int64_t HandleType = 0;
    bool backgroundDark = false;
    QColor colorLight, colorLightDisabled, colorMedium, colorMediumDisabled, colorDark, colorDarkDisabled;
    bool Debug = false;

    static const QString lineEnd;
};
