#include "LibconfigOracle.h"

#include <cstdio>
#include <libconfig.h>

using LibConfig::Config;
using LibConfig::ConfigPtr;
using LibConfig::Value;

namespace LibconfigOracle {

namespace {

QByteArray OracleFloatForm(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

QByteArray OracleChildren(const config_setting_t *setting, bool named)
{
    QByteArray out;
    const int count = config_setting_length(setting);
    for (int i = 0; i < count; ++i) {
        const config_setting_t *child = config_setting_get_elem(setting, unsigned(i));
        if (named)
            out += QByteArray(config_setting_name(child)).toLower() + "=";
        out += Canonical(child) + ";";
    }
    return out;
}

QByteArray OracleScalar(const QByteArray &text)
{
    // An empty setting is written as the empty string.
    if (text.startsWith('"') || text.isEmpty())
        return "s:" + Config::StringBytes(text).toHex();
    if (text.compare("true", Qt::CaseInsensitive) == 0)
        return "b:1";
    if (text.compare("false", Qt::CaseInsensitive) == 0)
        return "b:0";
    const bool hex = text.startsWith("0x") || text.startsWith("0X");
    if (!hex && (text.contains('.') || text.contains('e') || text.contains('E')))
        return "f:" + OracleFloatForm(Config::NumberValue(text));
    return (text.endsWith('L') ? "I:" : "i:") + QByteArray::number(Config::IntegerValue(text));
}

QByteArray OracleValue(const Value &value)
{
    if (value.IsText())
        return OracleScalar(value.Text());
    if (value.IsNothing())
        return "{}";
    return Canonical(value.Node());
}

// Reads text with libconfig and hands the reading to use before it is freed.
template <typename Use>
QByteArray WithLibconfigReading(const QByteArray &text, QByteArray *error, Use use)
{
    config_t config;
    config_init(&config);
    QByteArray result;
    QByteArray copy = text;
    FILE *stream = fmemopen(copy.data(), size_t(copy.size()), "r");
    const bool read = stream ? config_read(&config, stream) == CONFIG_TRUE
                             : config_read_string(&config, "") == CONFIG_TRUE; // no stream over no bytes
    if (stream)
        std::fclose(stream);
    if (read) {
        result = use(config);
    } else if (error) {
        *error = QByteArray("line ") + QByteArray::number(config_error_line(&config)) + ": "
            + config_error_text(&config);
    }
    config_destroy(&config);
    return result;
}

} // namespace

QByteArray Canonical(const config_setting_t *setting)
{
    switch (config_setting_type(setting)) {
    case CONFIG_TYPE_GROUP:
        return "{" + OracleChildren(setting, true) + "}";
    case CONFIG_TYPE_LIST:
        return "(" + OracleChildren(setting, false) + ")";
    case CONFIG_TYPE_ARRAY:
        return "[" + OracleChildren(setting, false) + "]";
    case CONFIG_TYPE_INT:
        return "i:" + QByteArray::number(config_setting_get_int(setting));
    case CONFIG_TYPE_INT64:
        return "I:" + QByteArray::number(config_setting_get_int64(setting));
    case CONFIG_TYPE_FLOAT:
        return "f:" + OracleFloatForm(config_setting_get_float(setting));
    case CONFIG_TYPE_BOOL:
        return QByteArray("b:") + (config_setting_get_bool(setting) ? "1" : "0");
    case CONFIG_TYPE_STRING:
        return "s:" + QByteArray(config_setting_get_string(setting)).toHex();
    }
    return "?";
}

QByteArray Canonical(const ConfigPtr &node)
{
    QByteArray out;
    if (node->IsList()) {
        for (int64_t i = 0; i < node->listCount(); ++i)
            out += OracleValue(node->GetValue(QString::number(i), true)) + ";";
        return node->kind() == LibConfig::Kind::Array ? "[" + out + "]" : "(" + out + ")";
    }
    for (size_t i = 0; i < node->names().size(); ++i)
        out += node->names()[i].toLower() + "=" + OracleValue(node->values()[i]) + ";";
    return "{" + out + "}";
}

QByteArray ReadWithLibconfig(const QByteArray &text, QByteArray *error)
{
    return WithLibconfigReading(text, error, [](config_t &config) { return Canonical(config_root_setting(&config)); });
}

QByteArray LibconfigValueAt(const QByteArray &text, const char *path, QByteArray *error)
{
    return WithLibconfigReading(text, error, [path](config_t &config) {
        const config_setting_t *setting = config_lookup(&config, path);
        return setting ? Canonical(setting) : QByteArray();
    });
}

} // namespace LibconfigOracle
