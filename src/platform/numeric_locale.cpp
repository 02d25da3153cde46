#include "platform/numeric_locale.h"

#include <clocale>

namespace platform {

CNumericLocale::CNumericLocale() {
    // The text that setlocale returns is overwritten by the next call: keep a copy.
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) {
        saved_ = current;
    }
    std::setlocale(LC_NUMERIC, "C");
}

CNumericLocale::~CNumericLocale() {
    if (!saved_.empty()) {
        std::setlocale(LC_NUMERIC, saved_.c_str());
    }
}

} // namespace platform
