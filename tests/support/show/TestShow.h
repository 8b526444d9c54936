#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// The one show the tests open as a whole: "Demo", with a file of every kind the show editor lists,
// each written by the program's own record and configuration classes, so each is a valid record of
// its kind. The in-process tests put it on a fake device's card or use it as an offline project;
// the fake device process serves it to the whole program. A test that needs something else changes
// the written files afterwards.
namespace TestShow {

inline constexpr char kName[] = "Demo";
// The Notes page's text: "description" in show.cfg.
inline constexpr char kDescription[] = "The show every whole-program test opens.";

// show.cfg's DMX section: two universes of 512 channels on a controller of 1024, ports A and C
// receiving, B and D sending; nothing in it raises a warning.
inline constexpr int64_t kUniverseCount = 2;
inline constexpr int64_t kChannelCount = 1024;

// Cue stacks, as the navigation list orders them, and the cues of "Main" (number = cue x 100:
// 1.00.cue and 2.50.cue). "Intro" is an empty stack.
inline const QStringList kCueStacks = {QStringLiteral("Intro"), QStringLiteral("Main")};
inline constexpr char kMainStack[] = "Main";
inline constexpr int64_t kMainCues[] = {100, 250};
// The one zone: presets/Stage/ with its record 0.zone.
inline constexpr char kZone[] = "Stage";

struct Named {
    int64_t number;
    const char *name;
};
// macros/1.macro and 2.macro, each running "GO" and its own number.
inline constexpr Named kMacros[] = {{1, "House"}, {2, "Stage"}};
// groups/2.group, 10.group and 100.group, each holding channels 1-4.
inline constexpr Named kGroups[] = {{2, "Front"}, {10, "Back"}, {100, "Wash"}};
// timers/5.timer, 40.timer and 300.timer: 5 runs "GO 1" at sunset; 40 is an on/off timer from
// 8:00 PM to 11:30 PM running "GO 1" and "RELEASE 1"; 300 runs "GO 2" every 90 seconds from 9:00 AM
// to 5:00 PM on Mondays to Fridays.
inline constexpr Named kTimers[] = {{5, "Dusk"}, {40, "Evening"}, {300, "Office Hours"}};
inline constexpr Named kRules[] = {{1, "Power On"}};
inline constexpr Named kDMXTriggers[] = {{1, "Desk Fader"}};
// timecode/01023045.tcevent: at 01:02:30:45.
inline constexpr int64_t kTimecodeEvent = 1023045;

// Stations: 0 the controller's own; 1 an 8-button "Marlowen" with its layout html/0.layout; 2 a
// 6-button "Marlowen" without its html/ folder yet (the stations page makes it when shown); 3 a
// paged "Tessel" with page 1 (p1/0.page), its button p1/1.button and its layout html/1.layout.
inline constexpr int64_t kStationCount = 4;
inline constexpr int64_t kPagedStation = 3;
// Page 1 of the paged station holds one button, at this x, in its layout.
inline constexpr int64_t kLayoutButtonX = 120;

// variables.cfg: "Scene" with the default value 1, and the non-volatile "Count" without one.
inline const QStringList kVariables = {QStringLiteral("Scene"), QStringLiteral("Count")};

// The web and sound folders' files.
inline constexpr char kWebFile[] = "web/index.html";
inline constexpr char kAudioFile[] = "audio/bell.wav";

// show.cfg's settings of the General and LCD Display pages: the audio volume, the LCD's corners (top
// left, top right, bottom left, bottom right: device name, show name, timecode, none) and backlight;
// also UDP commands from the local subnet, a yellow On indicator, skipping 120 seconds of timecode
// and every web origin allowed.
inline constexpr int64_t kAudioVolume = 60;
inline constexpr int64_t kLCDFields[] = {1, 16, 12, 0};
inline constexpr int64_t kLCDBacklight = 204;

// Writes the whole show into showFolder (made when missing), replacing files of the same names.
// False when a file could not be written; error then names it.
bool Write(const QString &showFolder, QString *error = nullptr);

} // namespace TestShow
