#pragma once
#include <QString>
#include <cstdint>

// Slash-separated paths (device paths and paths inside project folders share the "/" notation),
// small string tests and trims. Shortening a text to a pixel width is drawing: GraphicsExtensions::Truncate.
// Positions are characters counted from 1; 0 means not found.
namespace StringExtensions {

QString PathCombine(const QString &a, const QString &b);
QString PathDir(const QString &p);
QString PathFile(const QString &p);
QString PathExtension(const QString &p);
QString PathFileNoExtension(const QString &p);
QString PathForceTrailingSlash(const QString &p);
bool PathIsDirectory(const QString &p);
QString PathLeaf(const QString &p);
QString PathStripTrailingSlash(const QString &p);
QString PathNormalize(const QString &p);
QString PlatformPath(const QString &p);

// Byte-for-byte, letter case significant.
bool BeginsWith(const QString &text, const QString &prefix);
// The run of hex digits at the start of text; -1 when it starts with none.
int64_t HexValue(const QString &text);
// Last occurrence of find lying wholly within the first start characters (all when start <= 0),
// ignoring case; overlapping hits count.
int64_t InStrRev(const QString &text, int64_t start, const QString &find);
bool IsANumber(const QString &text);
// allowed is a regular-expression character class body, inserted verbatim.
bool OnlyContainsChars(const QString &text, const QString &allowed);
QString Trim(const QString &text, const QString &characters);
// The text with the first occurrence of part (letter case ignored) taken out.
QString RemoveFirst(const QString &text, const QString &part);

} // namespace StringExtensions
