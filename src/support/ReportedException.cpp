#include "support/ReportedException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "base/RuntimeException.h"

namespace {

QString Demangled(const std::type_info &type)
{
    int status = -1;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

} // namespace

ReportedException ReportedException::From(std::exception_ptr error)
{
    ReportedException facts;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const platform::RuntimeException &e) {
        facts.className = Demangled(typeid(e));
        facts.errorNumber = e.ErrorNumber;
        facts.message = e.Message;
        facts.stack = e.Stack();
    } catch (const std::exception &e) {
        facts.className = Demangled(typeid(e));
        facts.message = QString::fromUtf8(e.what());
    } catch (const QString &text) {
        facts.className = QStringLiteral("QString");
        facts.message = text;
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        facts.className = type ? Demangled(*type) : QStringLiteral("unknown");
    }
    return facts;
}
