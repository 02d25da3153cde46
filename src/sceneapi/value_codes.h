// The value type codes of `attribute` and `array_element`, and what each value pointer addresses.
#pragma once

#include <cstddef>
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

/// What one element of a code is in memory.
enum class element_kind { float32, float64, int32, characters, text_pointer, shader_handle };

/// How the scene file writes a value of a code.
enum class text_form {
    nothing,
    numbers,         ///< the components separated by single spaces
    clamped_float,   ///< a float; NaN and values outside the float range as -1
    fixed16,         ///< "%16.16f"
    clamped_fixed16, ///< "%16.16f", clamped as `clamped_float`
    on_off,          ///< "on" or "off"
    one_zero,        ///< 1 or 0
    rounded_matrix,  ///< sixteen doubles, each rounded to a float
    matrix_rows,     ///< sixteen doubles per row, each followed by a space
    quoted,          ///< quoted text
    shader_text,     ///< the captured text of a shader
};

struct description {
    int code;
    element_kind kind;
    int components;     ///< numbers per element; 0 for texts and handles
    size_t bytes;       ///< bytes per element; 0 for NUL-terminated characters
    text_form scalar;   ///< a single value
    text_form elements; ///< the elements of an array value of the code
    char binary;        ///< kind letter of the binary block, 0 when the code has none
    bool accumulates;   ///< binary element by element: `array_element` gathers its words
};

constexpr description descriptions[] = {
    // clang-format off
    {float3,     element_kind::float32,       3,  12,            text_form::numbers,        text_form::numbers,         'c', true},
    {float4,     element_kind::float32,       4,  16,            text_form::numbers,        text_form::numbers,         0,   false},
    {float1,     element_kind::float32,       1,  4,             text_form::clamped_float,  text_form::clamped_float,   'f', true},
    {double1,    element_kind::float64,       1,  8,             text_form::fixed16,        text_form::clamped_fixed16, 'r', false},
    {double3,    element_kind::float64,       3,  24,            text_form::numbers,        text_form::numbers,         0,   false},
    {int1,       element_kind::int32,         1,  4,             text_form::numbers,        text_form::numbers,         'i', true},
    {boolean,    element_kind::int32,         1,  4,             text_form::on_off,         text_form::one_zero,        0,   false},
    {matrix,     element_kind::float64,       16, 128,           text_form::rounded_matrix, text_form::matrix_rows,     0,   false},
    {string,     element_kind::characters,    0,  0,             text_form::quoted,         text_form::quoted,          0,   false},
    {string_ref, element_kind::text_pointer,  0,  sizeof(void*), text_form::quoted,         text_form::quoted,          0,   false},
    {float2,     element_kind::float32,       2,  8,             text_form::numbers,        text_form::nothing,         0,   false},
    {float4_b,   element_kind::float32,       4,  16,            text_form::numbers,        text_form::nothing,         0,   false},
    {int2,       element_kind::int32,         2,  8,             text_form::numbers,        text_form::nothing,         0,   false},
    {int3,       element_kind::int32,         3,  12,            text_form::numbers,        text_form::nothing,         0,   false},
    {int4,       element_kind::int32,         4,  16,            text_form::numbers,        text_form::nothing,         0,   false},
    {int1_b,     element_kind::int32,         1,  4,             text_form::numbers,        text_form::numbers,         'i', false},
    {shader,     element_kind::shader_handle, 0,  sizeof(void*), text_form::shader_text,    text_form::nothing,         0,   false},
    // clang-format on
};

/// The description of a scalar code, or null for a code that writes nothing.
constexpr const description* describe(int code) {
    for (const description& d : descriptions) {
        if (d.code == code) {
            return &d;
        }
    }
    return nullptr;
}

} // namespace qor::value_code
