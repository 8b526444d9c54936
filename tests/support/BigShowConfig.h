#pragma once
#include <QByteArray>

// The show's settings of a big show, as the program writes them, one setting a line: the settings the
// pages show (64 universes, 16 ports, 32 playbacks, the indicator palette, the timecode's skip) and,
// to make up at least lines lines, what other programs keep in the file (a long list of fixtures and
// thousands of labels beside the show's own settings, which no page shows). The same text for the
// same lines.
inline QByteArray BigShowConfig(int lines)
{
    QByteArray text;
    text += "name = \"Big\";\n";
    text += "description = \"A big show\";\n";
    text += "preferredModel = 160;\n";
    text += "audio = {\n    volume = 80;\n};\n";
    text += "lcd = {\n    backlight = 255;\n};\n";
    text += "astro = {\n    latitude = 40.5;\n    longitude = -73.25;\n    offset = 2;\n};\n";
    text += "station = {\n    user1 = \"00FF00\";\n    user2 = \"FF0000\";\n    user3 = \"00FFFF01\";\n"
            "    user4 = \"FF00FF03\";\n    onColor = \"FFFFFF\";\n    offColor = \"00003F\";\n"
            "    mixedColor = \"FFFF00\";\n    lockedColor = \"3F0000\";\n};\n";
    text += "smpte = {\n    skipEnable = 1;\n    skipSeconds = 300;\n};\n";
    text += "dmx = {\n    universeCount = 64;\n    channelCount = 32768;\n    universes = (\n";
    for (int u = 0; u < 64; ++u)
        text += "        {\n            channels = 512;\n            name = \"Universe " + QByteArray::number(u + 1) +
                " stage left\";\n        }" + (u < 63 ? ",\n" : "\n");
    text += "    );\n    ports = (\n";
    for (int p = 0; p < 16; ++p)
        text += "        {\n            direction = " + QByteArray::number(p % 3) + ";\n            universe = " +
                QByteArray::number(p % 64 + 1) + ";\n            speed = 0;\n        }" + (p < 15 ? ",\n" : "\n");
    text += "    );\n    playbackCount = 32;\n    playbacks = (\n";
    for (int p = 0; p < 32; ++p)
        text += "        {\n            name = \"Playback " + QByteArray::number(p + 1) +
                "\";\n            mode = 0;\n        }" + (p < 31 ? ",\n" : "\n");
    text += "    );\n};\n";
    // What makes up the rest: two thirds fixtures of six lines each, a third labels.
    const int left = lines - int(text.count('\n'));
    const int fixtures = left > 0 ? (left * 2 / 3) / 6 + 1 : 0;
    const int labels = left > 0 ? left - fixtures * 6 - 1 : 0;
    text += "fixtures = (\n";
    for (int f = 0; f < fixtures; ++f)
        text += "    {\n        name = \"Fixture " + QByteArray::number(f + 1) +
                " moving head wash\";\n        universe = " + QByteArray::number(f % 64 + 1) +
                ";\n        address = " + QByteArray::number(f * 16 % 512 + 1) +
                ";\n        mode = \"16-bit extended\";\n    }" + (f + 1 < fixtures ? ",\n" : "\n");
    text += ");\n";
    for (int l = 0; l < labels; ++l)
        text += "label" + QByteArray::number(l) + " = \"Label " + QByteArray::number(l) + " of the house rig\";\n";
    return text;
}
