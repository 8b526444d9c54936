#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "panels/QVResourceListRowData.h"

class QVResourceListBox;
class Resource;
namespace platform {
class Graphics;
}

// How the list of a numbered record page shows its records: the live column, whose button runs the
// row's record (or shows dots) and which hides while the device is not there; the number, a number
// typed but not stored in brackets; the name; and the page's own last column.
class NumberedListColumns {
public:
    struct Layout {
        // Without the live column the number column comes first.
        bool live = true;
        bool liveRuns = true;
        QString numberHeading;
        QString detailHeading;
        QString widths;
    };
    // What the page draws its own way.
    struct Hooks {
        std::function<QString(const std::shared_ptr<Resource> &)> name;
        std::function<QString(const std::shared_ptr<Resource> &)> detail;
        std::function<QString(int64_t number)> number;
        std::function<bool(platform::Graphics &g, int row, int x, int y)> paintDetail;
    };

    // Sets up the list's columns and headings, and draws its cells from now on.
    NumberedListColumns(QVResourceListBox *list, Layout layout, Hooks hooks);

    // The list's column of a column as the page counts them (1 number, 2 name, 3 detail).
    int ListColumn(int column) const { return mLayout.live ? column : column - 1; }
    // Sorted by number, and the live column's button answers the pointer where it runs a record.
    void Reset() const;

    bool LiveVisible() const;
    void ShowLive(bool visible);
    // The width entry of the live column while it is hidden.
    const QString &HiddenLiveWidth() const { return mHiddenLiveWidth; }

    // Light grey while the row is read, orange when its file holds no record; else unchanged.
    static void SetRowStateColour(platform::Graphics &g, const QVResourceListRowDataPtr &record);

private:
    QString CellText(const std::shared_ptr<Resource> &res, int64_t listColumn) const;
    bool PaintBackground(platform::Graphics &g, int row, int column) const;
    bool PaintText(platform::Graphics &g, int row, int listColumn, int x, int y) const;
    void PaintLiveButton(platform::Graphics &g, int row) const;

    QVResourceListBox *mList;
    const Layout mLayout;
    const Hooks mHooks;
    QString mHiddenLiveWidth;
};
