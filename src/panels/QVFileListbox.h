#pragma once
#include <QPointer>
#include <QString>

#include "controls/SuperListBox.h"

class Brevant;

// A list that mirrors one folder of a show: the folder, relative to the show and ending with "/",
// and the device object through which it is reached. An empty folder means nothing is listed.
// Assigning the device only stores it; the subclasses list and load.
class QVFileListbox : public SuperListBox {
    Q_OBJECT
public:
    explicit QVFileListbox(QWidget *parent = nullptr);
    ~QVFileListbox() override;

    virtual Brevant *brevant() const;
    virtual void brevant(Brevant *device);

    QString path;

private:
    QPointer<Brevant> mBrevant;
};
