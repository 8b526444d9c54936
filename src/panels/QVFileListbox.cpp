/*
 * Holds the device through a guarded pointer, so a device that has been destroyed reads as null.
 */
#include "panels/QVFileListbox.h"

#include "device/Brevant.h"

QVFileListbox::QVFileListbox(QWidget *parent) : SuperListBox(parent) {}

QVFileListbox::~QVFileListbox() = default;

Brevant *QVFileListbox::brevant() const
{
    return mBrevant.data();
}

void QVFileListbox::brevant(Brevant *device)
{
    mBrevant = device;
}
