#pragma once
#include <QString>
#include <functional>

// What the crash report tells of the computer: the system's version text, its macOS release name and
// the computer's model.
namespace OSVersion {

// Where the facts come from; tests install their own.
struct SystemFacts {
    std::function<QString()> versionText;  // the system's version, as it names it
    std::function<QString()> productType;  // "macos", "debian", ...
    std::function<QString()> productVersion; // "10.11.6"
    std::function<QString()> model;        // the computer's model identifier
};

// The real system's: QSysInfo, and the firmware's DMI name of the model off macOS.
SystemFacts RealSystem();
// Installs facts for every later call; empty functions restore the real system's.
void SetSystemFacts(const SystemFacts &facts);

QString versionLong();
// The release name from the table of macOS releases, "Mac OS X" for any other macOS; elsewhere the
// system's own product type. With inParentheses: " (" + name + ")".
QString MacOSName(bool inParentheses);
QString MacModel();

} // namespace OSVersion
