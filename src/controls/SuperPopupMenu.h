#pragma once
#include <cstdint>
#include <optional>

#include "controls/DictionaryInterface.h"
#include "platform/PopupMenu.h"

// The program's pop-up menu. Its rows come from "id|label" lines and are selected and read by id;
// an id that matches no row is shown as an extra "* Undefined *" row the next time the menu is
// pressed, a cleared selection as none; only the user's choices raise UserChanged.
class SuperPopupMenu : public platform::PopupMenu, public DictionaryInterface {
    Q_OBJECT
public:
    // The tag of the two rows that show an unknown value.
    static constexpr int64_t UnknownID = 2147483646;

    explicit SuperPopupMenu(QWidget *parent = nullptr);

    // Lines of "id|label", separated by carriage returns.
    QString itemList;
    int64_t specialSeparatorID = -1;

    int64_t disableChangeEvents() const { return mDisableChangeEvents; }
    void disableChangeEvents(int64_t value) { mDisableChangeEvents = value; }
    int64_t itemIndex() const;
    void itemIndex(int64_t value);
    int64_t rowOffset() const { return mUnknownItem ? 2 : 0; }

    virtual void BuildMenu(const QString &items);
    virtual void ClearSelection();
    virtual void RebuildMenu(const QString &items, const QString &delimiter);
    virtual void ReplaceRow(int64_t row, const QString &text);
    virtual void SelectItemByName(const QString &name);
    virtual void SelectSeparatorItem();
    virtual void xAddRow(const QString &text);
    virtual void xDeleteAllRows();

    Dictionary dictionary() const override { return mDictionary; }
    void dictionary(Dictionary value) override { mDictionary = std::move(value); }

signals:
    void UserChanged();

protected:
    void Event_Change() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_Open() override;

private:
    Dictionary mDictionary;
    int64_t mDisableChangeEvents = 0;
    int64_t mLastIndex = 0;
    bool mUnknownItem = false;
    // The value shown that no row offers; none after ClearSelection and before any value is shown.
    std::optional<int64_t> mUnknownValue;
};
