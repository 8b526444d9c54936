#pragma once
#include <QDialog>
#include <QStringList>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class SuperListBox;
class SuperPushButton;
class SuperRadioButton;
namespace platform {
class Graphics;
}

// Picks a touch screen's viewport from a table of common display aspect ratios, in landscape or
// portrait, narrowed by a search. Choose hands one width and height to SetViewport and closes; Cancel,
// Escape and the close box close without an answer. The two display choices are remembered only
// when a size is chosen.
class ViewportChooserWindow : public QDialog {
    Q_OBJECT
public:
    explicit ViewportChooserWindow(QWidget *parent = nullptr);
    ~ViewportChooserWindow() override;

    // Shows the window modal to the application and returns at once; it deletes itself on closing.
    void ShowModal();

    // Width and height exchanged in every size ("1024x768") of text.
    static QString SwapOrientationStr(const QString &text);
    // The table as stored: four tab-separated cells a line, the heading first.
    static QStringList TableLines();

    void DoChoose();
    void EnableChooseButton();
    void FilterRows(const QString &text);
    void RememberPreferences();
    void SwapOrientation();

    bool mLandscapeOrientation = true;
    bool mRatioOption = true;
    QStringList mRowData;

    QLabel *HeadingCaption = nullptr;
    SuperListBox *List = nullptr;
    QGroupBox *OrientationGroup = nullptr;
    SuperRadioButton *OrientationLandscapeOption = nullptr;
    SuperRadioButton *OrientationPortraitOption = nullptr;
    QGroupBox *AspectGroup = nullptr;
    SuperRadioButton *AspectRatioOption = nullptr;
    SuperRadioButton *AspectFractionOption = nullptr;
    QLabel *FilterLabel = nullptr;
    QLineEdit *FilterField = nullptr;
    SuperPushButton *CancelButton = nullptr;
    SuperPushButton *ChooseButton = nullptr;

    // The aspect as the ratio column draws it: "4:3" for "1.333"; any other text as it is.
    static QString AspectAsRatio(const QString &decimal);
    // The rows' designed height, and where in a row the first line of a cell has its baseline.
    static constexpr int kRowHeight = 48;
    static constexpr int kCellBaseline = 14;
    // A cell's text as it is drawn.
    QString CellText(int row, int column) const;
    // Makes every row as tall as the most wrapped cell needs, never less than kRowHeight: the texts
    // were laid out for a narrower font, and a line below the row would not be seen.
    void FitRowHeight();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void SetViewport(ViewportChooserWindow *window, int64_t width, int64_t height);

private:
    void CreateControls();
    void Event_Open();
    bool List_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    void AddTableRow(const QString &line);
};
