#pragma once
#include <QString>

// Firmware images shipped in the "Firmware" folder of the program's resources.
namespace FirmwareExtensions {

// The resources folder's "Firmware" child, whether or not it exists (cached).
QString GetFirmwareFolder();
// The first image (in name order) whose name begins with prefix and ends with extension, ignoring
// case; empty when there is none.
QString GetFirmwareFile(const QString &prefix, const QString &extension);
// "3.1.5b2" from "brevant3.1.5b2.b2f"; empty for a name of another form.
QString GetVersionStrFromFileName(const QString &name);

} // namespace FirmwareExtensions
