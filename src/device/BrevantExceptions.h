#pragma once
#include <exception>

namespace BrevantExceptions {

// Raised when an offline show folder can no longer be used: the window showing it closes.
class ShowNoLongerAvailable : public std::exception {
public:
    const char *what() const noexcept override { return "The show file is no longer available."; }
};

} // namespace BrevantExceptions
