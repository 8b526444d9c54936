#pragma once
// The real libconfig, as the device reads a configuration file, and a canonical form of values
// in which its reading and the program's can be compared.
//
// Canonical form: "i:" 32-bit and "I:" 64-bit integers, "f:" floats, "b:" Booleans, "s:" strings
// (hex), "{name=...;}" groups (names lower case), "(...)" lists, "[...]" arrays.
#include "model/LibConfig.h"

#include <QByteArray>

struct config_setting_t;

namespace LibconfigOracle {

// What libconfig reads of text, in canonical form; empty, with *error set, when it refuses it.
QByteArray ReadWithLibconfig(const QByteArray &text, QByteArray *error = nullptr);

// The canonical form of the one setting libconfig finds at path, as config_lookup takes it
// ("dmx.universeCount", "patch.[2].net"); empty when the text is refused or the path names nothing.
QByteArray LibconfigValueAt(const QByteArray &text, const char *path, QByteArray *error = nullptr);

QByteArray Canonical(const config_setting_t *setting);
QByteArray Canonical(const LibConfig::ConfigPtr &node);

} // namespace LibconfigOracle
