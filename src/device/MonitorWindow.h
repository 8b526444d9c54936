#pragma once

// The live windows a device opens at most once each.
enum class MonitorWindow { CPUInfo, FrontPanel, Playbacks, Stage, SystemClock, SystemLog, Timecode, Variables, Zones };
