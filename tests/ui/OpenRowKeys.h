#pragma once
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/SuperListBox.h"

// Return and Enter open the selected row of list as a double-click does, and nothing without a
// selection; neither removes a row. list holds one row, none of it selected.
inline void ExpectReturnAndEnterOpenTheSelectedRow(SuperListBox &list)
{
    QSignalSpy opened(&list, &platform::ListBox::DoubleClick);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 0);
    list.setSelectedRow(0);
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(list.ListCount(), 1);
}
