/*
 * Checks how mangled stack entries turn into readable signatures, and how a whole stack is
 * numbered. A table drives CleanMangledFunction one entry at a time, ParseParams is called
 * directly for the failures it raises, and CleanStack is given whole stacks. An entry that yields
 * an empty signature in the table is the kind that CleanStack leaves out of its list. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "base/RuntimeException.h"
#include "support/StackCleaner.h"

namespace {

// One row pairs a raw entry with the exact text expected for it, so spacing and commas count too.
struct FrameCase {
    const char *entry;
    const char *signature; // empty: left out
};

// An entry reads as name, return type and parameters, parted by percent signs. An empty return
// part gives Sub, or Event after a # mark; a filled one gives Function. Traced:
// SuperListBox.=BadgeList%%o<SuperListBox>i8A1o<Picture> has no return type, its first parameter
// is the owner itself and is dropped, i8 becomes int64, A1 makes the Picture an array, and the =
// mark puts assigns before the last parameter. Dotted owners such as PreferencesModule.Prefs keep
// their own parameter in the list. The Owner rows near the end hold the edge cases: cut-off types,
// markers with nothing after them, and a third percent part, which is ignored.
const FrameCase kCases[] = {
    {"App.HandleError%%o<App>o<RuntimeException>s", "Sub App.HandleError(RuntimeException, string)"},
    {"App.Event_UnhandledException%b%o<App>o<RuntimeException>",
     "Function App.Event_UnhandledException(RuntimeException) as boolean"},
    {"App.Event_Close%%o<App>", "Sub App.Event_Close()"},
    {"StackCleaner.CleanMangledFunction%s%s", "Function StackCleaner.CleanMangledFunction(string) as string"},
    {"StackCleaner.$CleanStack%A1s%o<RuntimeException>",
     "Function StackCleaner.CleanStack(extends RuntimeException) as string()"},
    {"ErrorReporterWindow.ErrorReporterWindow.GenerateErrorText%%o<ErrorReporterWindow.ErrorReporterWindow>",
     "Sub ErrorReporterWindow.ErrorReporterWindow.GenerateErrorText(ErrorReporterWindow.ErrorReporterWindow)"},
    {"ErrorReporterWindow.ErrorReporterWindow.error.Get%o<RuntimeException>%o<ErrorReporterWindow.ErrorReporterWindow>"
     "i4",
     "Function ErrorReporterWindow.ErrorReporterWindow.error.Get(ErrorReporterWindow.ErrorReporterWindow, int32) as "
     "RuntimeException"},
    {"PreferencesModule.Prefs.=IntegerValue%%o<PreferencesModule.Prefs>si8",
     "Sub PreferencesModule.Prefs.IntegerValue(PreferencesModule.Prefs, string, assigns int64)"},
    {"SuperListBox.=BadgeList%%o<SuperListBox>i8A1o<Picture>", "Sub SuperListBox.BadgeList(int64, assigns Picture())"},
    {"IntegerExtensions.MakeAscending%%&i8&i8", "Sub IntegerExtensions.MakeAscending(byref int64, byref int64)"},
    {"ResourceExtensions.$GetNextInt16%i2%s&i8i8",
     "Function ResourceExtensions.GetNextInt16(extends string, byref int64, int64) as int16"},
    {"ColorExtensions.$Mix%c%ccf8", "Function ColorExtensions.Mix(extends color, color, double) as color"},
    {"ArrayExtensions.$Average%f8%A1f4", "Function ArrayExtensions.Average(extends single()) as double"},
    {"GraphicsExtensions.$\u00bbPrintCR%%o<Graphics>", "Sub GraphicsExtensions.\u00bbPrintCR(extends Graphics)"},
    {"QVRulePart.!MakeMenu%o<QVRulePart>%o<QVRuleView>o<QVRulePhrase>i8o<MenuItem>i8",
     "Function QVRulePart.!MakeMenu(QVRuleView, QVRulePhrase, int64, MenuItem, int64) as QVRulePart"},
    {"NavigatorWindow.NavigatorWindow.FILE_ReceiveACK%%o<NavigatorWindow.NavigatorWindow>si8v",
     "Sub NavigatorWindow.NavigatorWindow.FILE_ReceiveACK(NavigatorWindow.NavigatorWindow, string, int64)"},
    {"SACNMonitorWindow.SACNMonitorWindow.ShowSourceData%%o<SACNMonitorWindow.SACNMonitorWindow>&t<SACNMonitorWindow."
     "SACNMonitorWindow.SACNSource>",
     "Sub SACNMonitorWindow.SACNMonitorWindow.ShowSourceData(SACNMonitorWindow.SACNMonitorWindow, byref string, "
     "nitorWindow.SACNMonitorWindow.SACNSource())"},
    {"UniverseVisualizer.mode.Set%%o<UniverseVisualizer>i4i8<UniverseVisualizer.DisplayType>", ""},
    {"PreferencesModule.Prefs.Get%v%o<PreferencesModule.Prefs>s", ""},
    {"DebugWindow.DebugWindow.__Lookup%p%", ""},
    {"App.__Init", ""},
    {"Owner.Member%s", ""},
    {"_Main", ""},
    {"_NewAppInstance", ""},
    {"% main", ""},
    {"platform.Application._RuntimeRegisterAppObject%%o<Application>", ""},
    {"platform.Application._RuntimeRun", ""},
    {"Owner.#Member%%o<Owner>", "Event Owner.Member()"},
    {"Owner.*Member%%o<Owner>sA1s", "Sub Owner.Member(string, paramarray string())"},
    {"Owner.Member%%o<Owner>A2i4A3f8", "Sub Owner.Member(int32(,), double(,,))"},
    {"Owner.Member%%&A1s", "Sub Owner.Member(byref string())"},
    {"Owner.Member%%A1&s", "Sub Owner.Member(byref string())"},
    {"Owner.Member%%o<Owner>I4a1S", "Sub Owner.Member(int32, string())"},
    {"Owner.Member%%o<owner>s", "Sub Owner.Member(string)"},
    {"Owner.Member%%o<Owner>ix", "Sub Owner.Member(int0)"},
    {"Owner.Member%%o<Owner>f9s", "Sub Owner.Member(string)"},
    {"Owner.Member%%o<Owner>o<Picture", "Sub Owner.Member()"},
    {"Owner.Member%%o<Owner>A1", ""},
    {"Owner.Member%%o<Owner>&", ""},
    {"Owner.$Member%%", ""},
    {"Owner.=Member%%o<Owner>", ""},
    {"Owner.$=Member%%o<Owner>", "Sub Owner.Member(assigns extends Owner)"},
    {"Owner.Member%%o<Owner>%s", "Sub Owner.Member()"},
    {"%%", "Sub ()"},
    // The form the program's own stacks take.
    {"App.HandleError%%s", "Sub App.HandleError(string)"},
};

} // namespace

TEST(StackCleaner, EveryEntryGivesItsSignatureOrNothing)
{
    for (const FrameCase &c : kCases) {
        // Names the entry in a failure, since all rows share one expectation.
        SCOPED_TRACE(c.entry);
        // Both sides are decoded as UTF-8 because one row has a character outside ASCII in its
        // name. QString compares a null and an empty string as equal, so either passes for a row
        // without a signature.
        EXPECT_EQ(StackCleaner::CleanMangledFunction(QString::fromUtf8(c.entry)), QString::fromUtf8(c.signature));
    }
}

// The same unfilled markers reach CleanMangledFunction in the table (a parameter part ending in A1
// or &), and there they give an empty string instead of an exception.
TEST(StackCleaner, ParseParamsRaisesOutOfRangeForAnUnfilledMarker)
{
    // The valid i4 in front does not rescue the list: the array marker A1 still has no element
    // type after it.
    EXPECT_THROW(StackCleaner::ParseParams(QStringLiteral("i4A1")), StackCleaner::OutOfRange);
    // Here something does follow the byref marker, but p does not fill it.
    EXPECT_THROW(StackCleaner::ParseParams(QStringLiteral("&p")), StackCleaner::OutOfRange);
    // Markers may be stacked: & waits for the array, A1 waits for s, and the pair comes out as one
    // parameter.
    EXPECT_EQ(StackCleaner::ParseParams(QStringLiteral("&A1s")), QStringList{QStringLiteral("byref string()")});
}

// An entry's number is the stack size minus one minus its index, counted before anything is left
// out. The list runs from the last entry back to the first.
TEST(StackCleaner, CleanStackNumbersByDistanceFromTheLastEntryAndLeavesOutTheRest)
{
    // With five entries, _Main would be 0 and Prefs.Get 1; both are left out, so the numbers in
    // the result begin at 2.
    const QStringList stack = {
        QStringLiteral("ErrorReporterWindow.ErrorReporterWindow.GenerateErrorText%%o<ErrorReporterWindow."
                       "ErrorReporterWindow>"),
        QStringLiteral("ErrorReporterWindow.ErrorReporterWindow.error.Set%%o<ErrorReporterWindow.ErrorReporterWindow>"
                       "i4o<RuntimeException>"),
        QStringLiteral("App.HandleError%%o<App>o<RuntimeException>s"),
        QStringLiteral("PreferencesModule.Prefs.Get%v%o<PreferencesModule.Prefs>s"),
        QStringLiteral("_Main"),
    };
    const QStringList expected = {
        QStringLiteral("(2)  Sub App.HandleError(RuntimeException, string)"),
        QStringLiteral("(3)  Sub ErrorReporterWindow.ErrorReporterWindow.error.Set(ErrorReporterWindow."
                       "ErrorReporterWindow, int32, RuntimeException)"),
        QStringLiteral("(4)  Sub ErrorReporterWindow.ErrorReporterWindow.GenerateErrorText(ErrorReporterWindow."
                       "ErrorReporterWindow)"),
    };
    // App.HandleError at index 2 gets 5 - 1 - 2 = 2, and GenerateErrorText at index 0 gets 4.
    // Renumbering after the filter would break this.
    EXPECT_EQ(StackCleaner::CleanStack(stack), expected);
    EXPECT_TRUE(StackCleaner::CleanStack({}).isEmpty());
}

// The entries go through platform::CompiledName first, so this covers the two steps together: a
// C++ name with its argument list must come out in a form that CleanStack can read.
TEST(StackCleaner, TheProgramsOwnStartUpFramesAreLeftOut)
{
    // As the program names the frames of a captured stack.
    const QStringList stack = {
        platform::CompiledName(QStringLiteral("Owner::Member(QString const&)")),
        platform::CompiledName(QStringLiteral("QCoreApplication::exec()")),
        platform::CompiledName(QStringLiteral("QApplication::exec()")),
        platform::CompiledName(QStringLiteral("Startup::Main(int&, char**)")),
        QStringLiteral("./brevant-studio(main+0x1d) [0x55d0c0a1b2c3]"),
    };
    // Owner.Member stands first of five, hence 4. The two exec frames, Startup::Main and the raw
    // main line give no signature, yet they still count towards its number.
    EXPECT_EQ(StackCleaner::CleanStack(stack), QStringList{QStringLiteral("(4)  Sub Owner.Member(string)")});
}
