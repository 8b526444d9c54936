#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;

// Where the stations page shows the layout of a touch-screen page. It holds which station, page and
// viewport it edits; saving and reloading the page's layout are counted, not yet carried out.
class LayoutEditorPanel : public QWidget {
    Q_OBJECT
public:
    explicit LayoutEditorPanel(QWidget *parent = nullptr);

    void ShowPage(int64_t station, int64_t page, const QString &style, int64_t width, int64_t height);
    // Asks for the edited layout to be stored; LayoutSaved follows once it is.
    void DoApply() { ++applyCount; }
    // Loads the page again: the layout is no longer changed.
    void DoRevert();

    int64_t stationID = -1;
    int64_t pageID = -1;
    QString style;
    int64_t viewportWidth = 0;
    int64_t viewportHeight = 0;
    int applyCount = 0;
    int revertCount = 0;
    // The number the page editor gives the next button it makes.
    int64_t nextButtonID = 0;

signals:
    void Touched(bool touched);
    void LayoutSaved();
    // The page editor asks for a button's record to be made or deleted, or to go to it.
    void AddButtonResource(int64_t buttonID);
    void DeleteButtonResource(int64_t buttonID);
    void LinkToButton(int64_t buttonID);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *mLabel = nullptr;
};
