#pragma once
#include <QIcon>
#include <QString>

// The navigator's own artwork (status bullets, marks, show icons, toolbar icons), registered by name
// with the framework's pictures.
namespace AppPictures {

// Registers every picture once; later calls do nothing.
void Register();
// The picture of that name as an icon (registered first when needed).
QIcon Icon(const QString &name);

} // namespace AppPictures
