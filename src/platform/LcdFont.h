#pragma once
#include <QImage>
#include <array>
#include <cstdint>

// The program's own character-LCD dot font: 256 cells of 5 x 8 dots, laid out as the device's
// character codes. Only the dots are drawn; everything between them is clear, so the backlight
// shows through.
namespace platform::LcdFont {

// Column bytes of code's cell, left to right; bit 0 is the top dot row.
std::array<uint8_t, 5> Columns(int code);
// A sheet of 32 x 8 cells, each 5 x 8 dots drawn as scale x scale pixels.
QImage Sheet(int scale);

} // namespace platform::LcdFont
