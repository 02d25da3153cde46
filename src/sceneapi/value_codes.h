// The value type codes of `attribute` and `array_element`, and what each value pointer addresses.
#pragma once

#include <cstdint>

namespace qor::value_code {

constexpr int float3 = 1;       ///< three floats
constexpr int float4 = 2;       ///< four floats
constexpr int float1 = 3;       ///< one float; out-of-range text is written as -1
constexpr int double1 = 4;      ///< one double
constexpr int double3 = 5;      ///< three doubles
constexpr int int1 = 6;         ///< one 32-bit int
constexpr int boolean = 7;      ///< one 32-bit int, 0 is false
constexpr int matrix = 9;       ///< sixteen doubles, column by column
constexpr int string = 10;      ///< the characters themselves
constexpr int string_ref = 13;  ///< a pointer to the characters
constexpr int float2 = 14;      ///< two floats
constexpr int float4_b = 15;    ///< four floats
constexpr int int2 = 16;        ///< two ints
constexpr int int3 = 17;        ///< three ints
constexpr int int4 = 18;        ///< four ints
constexpr int int1_b = 23;      ///< one 32-bit int
constexpr int shader = 0x10000; ///< a `shader_text` handle

/// Marks an array of the scalar code: the pointer addresses an `array_value`.
constexpr int array = 0x8000;

} // namespace qor::value_code
