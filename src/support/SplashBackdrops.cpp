/*
 * Turns a backdrop index into the picture name and caption texts that the splash window shows. The
 * captions sit in a constant table, and At builds a fresh Row from one entry on each call, so
 * nothing is cached or shared between calls. The picture's name isn't stored: it follows from the
 * entry's position.
 */
#include "support/SplashBackdrops.h"

namespace SplashBackdrops {

namespace {

// Plain pointers to string literals let the whole table be constexpr; the QStrings are made in At.
struct Caption {
    const char *installation;
    const char *place;
    const char *credit;
};

// Our own featured projects.
constexpr Caption kCaptions[kCount] = {
    {"Harbour Lights Promenade", "Port Alder, Nova Scotia", "Tidewater Design Group"},
    {"The Glasshouse Atrium", "Kelmore Botanic Gardens", "Iris Vannet, Lumen & Line"},
    {"Founders' Fountain Show", "Eastgate Plaza, Ohio", "Cascade Water Features"},
    {"Midnight Carousel", "Brightwater Pier Resort", "Oriel Attractions"},
    {"Riverwalk Arches", "Sallow Creek, Oregon", "Northbank Lighting Studio"},
    {"Hall of Echoes", "Museum of Sound, Lindholm", "Petra Quill Design"},
    {"Starlight Ballroom", "MS Aurora Serene", "Meridian Marine Interiors"},
    {"Canopy Walk", "Greenvale Zoo, Queensland", "Wildlight Exhibits"},
    {"Clocktower Facade", "Old Town Hall, Marrow Bay", "Hestia Architectural Lighting"},
    {"The Copper Still Taproom", "Barrow & Sons Brewery", "Emberline Interiors"},
    {"Winter Lantern Festival", "Pinecrest Village, Vermont", "Ashgrove Events"},
    {"Tidal Pool Gallery", "Coral Point Aquarium", "Blue Reef Exhibit Works"},
    {"Crescent Theatre Marquee", "Crescent Theatre, Dunmore", "Signal & Stage Ltd."},
    {"Skybridge Illumination", "Halcyon Towers, Singapore", "Lattice Light Partners"},
    {"Enchanted Forest Trail", "Willowmere Estate", "Theo Marsh, Fablewood Studio"},
    {"Grand Atrium Chandelier", "The Larkspur Hotel", "Vesper Lighting Design"},
    {"Lighthouse Heritage Show", "Cape Fennick, Maine", "Beacon Heritage Works"},
    {"Dragon Boat Pavilion", "Jade Lake Park, Taipei", "Lotus Light Engineering"},
    {"Observatory Dome", "Highmoor Science Centre", "Orbit Exhibit Systems"},
    {"Sunset Deck Fountains", "MV Coral Majesty", "Seaward Show Control"},
    {"Market Hall Ceiling", "Fenwick Street Market", "Hollis Grant, Urban Glow"},
    {"Cathedral Nave Relighting", "St. Aldric's Cathedral, Wexbury", "Clerestory Lighting Consultants"},
    {"Echo Canyon Ride", "Frontier Falls Adventure Park", "Quarry Rock Attractions"},
};

} // namespace

Row At(int index)
{
    // The index isn't checked here and must already lie in range; SplashWindow::ShowSplashBackdrop
    // tests it before narrowing it to int.
    const Caption &c = kCaptions[index];
    // Picture numbers start at 1, so index 0 gives "Splash_1" and index 22 gives "Splash_23".
    // Moving a table row therefore pairs its caption with another picture.
    return {QStringLiteral("Splash_%1").arg(index + 1), QString::fromUtf8(c.installation), QString::fromUtf8(c.place),
            QString::fromUtf8(c.credit)};
}

} // namespace SplashBackdrops
