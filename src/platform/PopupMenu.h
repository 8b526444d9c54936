#pragma once
#include <QComboBox>
#include <cstdint>
#include <functional>

#include "platform/Openable.h"

// The framework's pop-up menu: rows with a text and an integer tag (kept in Qt::UserRole), separator
// rows, and a selected row (-1 for none). The selection-changed notification (Event_Change) arrives
// synchronously also when code changes the selection. A press, or a key that would open the menu,
// goes to Event_MouseDown before the menu opens; the wheel does not change the choice.
namespace platform {

class PopupMenu : public QComboBox, public Openable {
    Q_OBJECT
public:
    // The tag of separator rows.
    static constexpr int64_t SeparatorID = 2147483647;

    // One "id|label" line: the id is the text before the first '|' when that reads as a number
    // (truncated), else defaultId; the label is the text after the first '|', or the whole line.
    struct ItemLine {
        int64_t id = 0;
        QString label;
    };
    static ItemLine ParseItemLine(const QString &line, int64_t defaultId);

    explicit PopupMenu(QWidget *parent = nullptr);

    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index) { setCurrentIndex(index); }
    void AddRow(const QString &text, int64_t tag);
    void InsertRow(int index, const QString &text, int64_t tag);
    // A separator row tagged tag; it shows no text when selected.
    void AddSeparatorRow(int64_t tag = SeparatorID);
    void InsertSeparatorRow(int index, int64_t tag);
    void RemoveRow(int index) { removeItem(index); }
    void DeleteAllRows() { clear(); }
    QString RowText(int index) const { return itemText(index); }
    int64_t RowTag(int index) const;
    void SetRowTag(int index, int64_t tag);
    bool IsSeparatorRow(int index) const;

    std::function<bool(int x, int y)> MouseDown;

signals:
    void Open();
    void Change();

protected:
    virtual void Event_Open() { emit Open(); }
    virtual void Event_Change() { emit Change(); }
    // True: the press is handled and the menu does not open.
    virtual bool Event_MouseDown(int x, int y) { return MouseDown && MouseDown(x, y); }

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace platform
