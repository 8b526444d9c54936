#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "panels/QVEditorPanel.h"

class QVResourceListBox;
class Resource;
namespace platform {
class ProgressWheel;
}

// The editor panel of one kind of show object in list form: its object list mirrors the kind's
// folder, is listed again each time the panel becomes active, and has its new and changed objects
// loaded one at a time. One class serves every list editor; a Kind says which.
class ResourceListPanel : public QVEditorPanel {
    Q_OBJECT
public:
    struct Kind {
        QString path;          // "timers/"
        QString className;     // "TimerResource"
        QString resourceName;  // "Timer"
        QString extension;     // "timer", without the dot
        QStringList headings;
        QString columnWidths;
        // The column that shows the number (as the sort key) and the one that shows the name.
        int numberColumn = 0;
        int nameColumn = 1;
        // True: the list sorts by the number column, set each time the panel becomes active.
        bool sortByNumber = false;
    };
    // The seven list editors: cues, macros, timers, groups, rules, DMX triggers, timecode events.
    static const QList<Kind> &Kinds();
    // The kind whose objects have that class name; nullptr when none.
    static const Kind *KindOfClass(const QString &className);

    explicit ResourceListPanel(const Kind &kind, QWidget *parent = nullptr);
    ~ResourceListPanel() override;

    const Kind &kind() const { return mKind; }
    QVResourceListBox *ObjectList = nullptr;
    // Set for a list that shows one cue stack or zone: the folder that holds them ("cues/" or
    // "presets/"); the panel's data names the one shown, and no name shows the folder itself.
    QString stackFolder;
    platform::ProgressWheel *LoadIndicator = nullptr;

    // The sort key of an object: its number with eight digits, "/" and its pending number, so that
    // text order is number order.
    static QString SortKey(const Resource &res);

protected:
    void Event_PanelDidBecomeActive() override;
    // The list is kept while another page shows, and listed again when it comes back.
    bool Event_PanelWillBeSuspended() override { return true; }
    void Event_PanelDidResume() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ObjectList_Loading(bool isLoading);
    void ObjectList_DirectoryUpdated();
    QString ObjectList_GetCellText(const std::shared_ptr<Resource> &res, int64_t column) const;

    Kind mKind;
};
