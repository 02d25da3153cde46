// The number conversions of the scene file, byte for byte those of the C library's printf in the
// "C" locale, whatever the process's locale, without its per-call cost. Each writes at `out` and
// returns the end of what it wrote.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor::number_format {

/// Room that any single conversion needs (a double in "%16.16f" takes up to 327 characters).
constexpr size_t max_length = 352;

/// "%g": six significant digits, trailing zeros dropped.
char* general(char* out, double value);
/// "%g" of the float widened to double, without widening it.
char* general(char* out, float value);
/// "%d"
char* decimal(char* out, int32_t value);
/// "%u"
char* unsigned_decimal(char* out, uint32_t value);
/// "%16.16f"
char* fixed16(char* out, double value);
/// "%.3f"
char* fixed3(char* out, double value);

} // namespace qor::number_format
