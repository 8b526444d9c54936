#include "FuzzEntries.h"
#include "model/LibConfig.h"

using LibConfig::Config;

namespace FuzzEntries {

// A configuration file as read from a device or a project folder.
bool ConfigText(const uint8_t *data, size_t size)
{
    const QByteArray text = Bytes(data, size);
    Config config;
    const bool ok = config.AddDataToConfig(text);
    if (ok != config.readError().isEmpty())
        return false;

    // Whatever was kept writes to text that reads again without error, to the same text.
    const QByteArray written = config.StringValue(0);
    Config again;
    if (!again.AddDataToConfig(written) || again.StringValue(0) != written)
        return false;

    // The typed getters on the members that were read, and along paths made of the text itself.
    for (const QByteArray &name : config.names()) {
        const QString path = QString::fromLatin1(name);
        config.GetStringValue(path, {});
        config.GetIntValue(path, 0);
        config.GetDoubleValue(path, 0);
        config.GetBoolValue(path, false);
        if (LibConfig::ConfigPtr node = config.GetConfigValue(path)) {
            for (int64_t i = 0; i < std::min<int64_t>(node->listCount(), 4); ++i)
                config.GetStringValue(path + QStringLiteral(",%1").arg(i), {});
        }
    }
    const QString asPath = QString::fromUtf8(text.left(200));
    config.GetStringValue(asPath, {});
    config.GetIntValue(asPath, 0);
    Config::UnescapeString(text);
    Config::NumberValue(text);
    Config::IntegerValue(text);
    Config::UnescapeString(Config::EscapeString(QString::fromUtf8(text)));

    QByteArray rest = text.left(4096);
    for (int i = 0; i < 200 && !LibConfig::GetNextToken(rest).isEmpty(); ++i) {
    }
    return true;
}

QList<QByteArray> ConfigTextSeeds()
{
    return {
        "dmx = {\n    universeCount = 2;\n    universes = (\n        { channels = 512; name = \"Front\"; },\n"
        "        { channels = 64; }\n    );\n};\nastro = { latitude = 40.5; };\n",
        "empty = {\n};\nnothing = {\n};\nblank = \"\";\nlist = (\n    {\n    },\n    {\n    },\n    7\n);\n",
        "# c1\nx = 0x1F; y = 100L; z = -2.5e-3; t = TRUE; f = false;\n// c2\r\n/* a * b **/ s = \"a\\\"b\\x41\\n\";\n",
        "a : 1;\nl = (1, 2, 3);\ng = { s = \"}\"; };\n( /* ) */ )\n",
        "dmx = {\n    ports = (\n        { speed = 1; },\n        { speed 2; }\n    );\n};\n",
    };
}

} // namespace FuzzEntries
