#pragma once
#include <QString>

// The featured installations of the splash and About window: 23 rows, each with its picture
// ("Splash_1" to "Splash_23") and three caption lines (the installation, where or whose it is, and
// who built or designed it).
namespace SplashBackdrops {

inline constexpr int kCount = 23;

struct Row {
    QString picture;
    QString installation;
    QString place;
    QString credit;
};

// The row of a 0-based index, 0 to kCount - 1.
Row At(int index);

} // namespace SplashBackdrops
