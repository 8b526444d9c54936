#pragma once
#include <QList>
#include <QString>

#include "platform/Ui.h"

// The drop types of a list that takes files and folders of any kind and decides by itself what it
// keeps: the one type "special/any", made at start-up.
class AnyDropTypes {
public:
    void Initialize();
    // Empty before Initialize.
    platform::FileType Any() const { return mAny; }
    // The names of all types, each followed by ";".
    QString All() const;

private:
    platform::FileType mAny;
    QList<platform::FileType> mAll;
};
