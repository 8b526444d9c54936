/*
 * Owns a top-level widget for a test and brings it to the front on request, so that its child
 * controls can take the focus.
 */
#pragma once
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "WaitUntil.h"

// A shown, active top-level window for driving controls with real input events.
class TestWindow {
public:
    explicit TestWindow(int width = 400, int height = 300) : mWindow(std::make_unique<QWidget>())
    {
        mWindow->resize(width, height);
    }

    QWidget *get() const { return mWindow.get(); }
    QWidget *operator->() const { return mWindow.get(); }

    // A failed wait ends this method alone; the calling test still runs on.
    void Show()
    {
        mWindow->show();
        mWindow->activateWindow();
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == mWindow.get(); }, 2000));
    }

private:
    std::unique_ptr<QWidget> mWindow;
};
