#pragma once
#include <QByteArray>

// The run-length blocks inside a device's command context reply. A control byte c of 0x80 or more
// copies the next (c & 0x7F) + 1 bytes; below 0x80 the next byte is written c + 2 times.
namespace RunLengthEncoding {

// Decodes src into dest from its first byte. False, with dest partly written, when a run would read
// past the end of src or write past the end of dest. An empty src leaves dest untouched.
bool RLEDecode(QByteArray &dest, const QByteArray &src);

} // namespace RunLengthEncoding
