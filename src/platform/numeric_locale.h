// The process's numeric locale, held at "C" for as long as a guard lives.
#pragma once

#include <string>

namespace platform {

/// Sets the numeric locale to "C" and restores the one in force before when destroyed.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    std::string saved_;
};

} // namespace platform
