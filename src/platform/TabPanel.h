#pragma once
#include <QTabWidget>

#include "platform/Openable.h"

// The framework's tab panel: pages of placed controls, one shown at a time. Its value is the index
// of the page shown; Change follows every change of it, by the user or by code. Controls are placed
// on a page in the coordinates of the panel's parent, as the window's other controls are, and a
// removed page takes its controls with it.
namespace platform {

class TabPanel : public QTabWidget, public Openable {
    Q_OBJECT
public:
    explicit TabPanel(QWidget *parent = nullptr);

    // Appends a page with that caption; answers the page, which parents the controls placed on it.
    QWidget *AddPage(const QString &caption);
    QWidget *Page(int index) const { return widget(index); }
    int PageCount() const { return count(); }
    QString PageCaption(int index) const { return tabText(index); }
    // Removes the page and destroys every control on it (once a message or menu up now has been
    // answered). An index out of range does nothing.
    void RemovePage(int index);

    int Value() const { return currentIndex(); }
    void SetValue(int index) { setCurrentIndex(index); }

    // Puts control on page at bounds given in the coordinates of the tab panel's parent.
    void Place(QWidget *control, int page, const QRect &bounds);
    // Where the pages' top-left corner lies inside the tab panel.
    QPoint PageOrigin() const;

signals:
    void Open();
    void Change();

protected:
    virtual void Event_Open() { emit Open(); }
    virtual void Event_Change() { emit Change(); }

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Qt places the pages only once the panel is visible; placing them at once keeps the controls'
    // window coordinates the same before and after the first show.
    void SyncPageGeometry();
};

} // namespace platform
