#pragma once
#include <QByteArray>

#include "RecordBytes.h"

// A station's files spelt out here by hand, rather than taken from the program's writers.

// A station's html/.htaccess with a login, as the device's web server must read it.
inline QByteArray ProtectedStationAccess(int station)
{
    return "AuthType Basic\n"
           "AuthName \"Merrow\"\n"
           "AuthUserFile /run/show/stations/" +
           QByteArray::number(station) +
           "/htpasswd\n"
           "Require valid-user\n"
           "BrowserMatchNoCase ^(brevant|merrow) qv-allow\n"
           "Order Allow,Deny\n"
           "Allow from env=qv-allow\n"
           "Satisfy any\n";
}

// A button file as a new button is stored: no function, no colours, named as given.
inline QByteArray NewButtonBytes(const QByteArray &name)
{
    QByteArray colors;
    for (int i = 0; i < 8; ++i)
        colors += Bytes({0x00, 0x00, 0x00, 0xFF});
    return Bytes({'T', '2', 0xFF, 0x00, 0x00, 0x00, 0x00, 0x80}) + Zeros(8) + colors + Zeros(14) + Bytes({1, 0}) +
           name + Zeros(1 + 1 + 7);
}
