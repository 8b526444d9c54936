#pragma once
#include <QPointer>

// A tool window the program holds once: made and shown when first asked for, and forgotten when
// it closes (it deletes itself then), so the next ask makes a fresh one.
template <typename Window> class SingleWindow {
public:
    template <typename Make> Window *Instance(Make make)
    {
        if (!mWindow) {
            mWindow = make();
            mWindow->show();
        }
        return mWindow;
    }
    bool Exists() const { return !mWindow.isNull(); }

private:
    QPointer<Window> mWindow;
};
