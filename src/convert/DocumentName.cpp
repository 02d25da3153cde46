// A document's name without its version suffix.
#include "convert/DocumentName.h"

std::string clean_document_name(const std::string& name) {
    size_t blank = name.rfind(' ');
    if (blank == std::string::npos || name.size() - blank - 1 < 2) {
        return name;
    }
    // Starts past the suffix's first character, so a digit there alone does not count: "Part 2x"
    // stays whole, "Part x2" gives "Part".
    for (size_t i = blank + 2; i < name.size(); ++i) {
        if (name[i] >= '0' && name[i] <= '9') {
            return name.substr(0, blank);
        }
    }
    return name;
}
