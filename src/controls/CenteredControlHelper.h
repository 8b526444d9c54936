#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>

// Keeps recorded controls centred as one block: each keeps its distance from the centre of its
// container as the container's width changes. Only left positions change.
class CenteredControlHelper {
public:
    explicit CenteredControlHelper(int64_t center = 0) : initialCenter(center) {}

    int64_t initialCenter = 0;

    // Records (or records again) the control's offset from initialCenter; nullptr is ignored.
    void Add(QWidget *control);
    // Places every recorded child of window at its offset from window's new centre.
    void MoveAll(QWidget *window);

private:
    struct Entry {
        QPointer<QWidget> control;
        int64_t offset = 0;
    };
    // Guarded pointers: a control that died is never matched, even by a new one at its address.
    QList<Entry> mControlList;
};
