#pragma once
#include <QString>

class QAbstractButton;

// The Capture tab's pictures: "Stream_Record", "Stream_Disabled", "Stream_Stop", and the shared
// "Check_24" and "Bullet_Warning" it also shows.
namespace CueCapturePictures {

// Registers the tab's own pictures once; later calls do nothing.
void Register();
// Puts the named picture (none for an empty name) beside the button's caption; the name is kept in
// the button's "picture" property.
void SetButtonPicture(QAbstractButton *button, const QString &name);
QString ButtonPicture(const QAbstractButton *button);

} // namespace CueCapturePictures
