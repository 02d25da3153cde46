// The scene-file writer: every block, statement and value as text and as binary arrays.
#include "platform/environment.h"
#include "scene_output.h"
#include "sceneapi/ordered_output.h"
#include "sceneapi/value_codes.h"
#include "support/TemporaryFile.h"
#include "support/case_names.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using nimbrel_test::binary_mode;
using nimbrel_test::scene_output;
using qor::array_value;
using qor::qorScene_api_file;
namespace code = qor::value_code;

// Sixteen numbers in a row, with the ones at indices 0, 5, 10 and 15.
constexpr double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The expected bytes of one binary array: three marker bytes, the kind, a 32-bit count and the raw
// items, the last two in the host's byte order. The count is of single numbers, not elements, so
// two float triples are passed as 6 items of 4 bytes. Two ints make a block of 4 + 4 + 8 = 16
// bytes.
std::string binary_block(char kind, const void* items, size_t count, size_t item_size) {
    std::string block = {'\x01', '\x02', '\x03', kind};
    const auto count32 = static_cast<uint32_t>(count);
    block.append(reinterpret_cast<const char*>(&count32), 4);
    block.append(static_cast<const char*>(items), count * item_size);
    return block;
}

// Every block, statement and directive of the writer, nested the way a scene nests them.
TEST(SceneFileWriter, EveryOperationAsText) {
    // The calls depend on their order: each closing call ends the block opened last, and the form
    // of an attribute follows from the block it stands in. Inserting or moving a call changes the
    // text around it, and the stored golden text has to change with it.
    const std::string text = scene_output([](qorScene_api_file& w) {
        w.version(-1);
        w.user_attribute("process identifier", "42");
        w.begin_group("defined group", false);
        w.transform(identity);
        // The translation sits in elements 12 to 14. The values 0.1, -2.5 and 1e7 bring a
        // fraction, a sign and a number long enough for an exponent into the text.
        const double translated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1, -2.5, 1e7, 1};
        w.set_transform(translated);
        w.scale(1, 2, 3);
        w.rotate(0, 90.5, 0);
        w.translate(-1, 0, 1e-7);
        w.begin_group("inner", true);
        w.flags(4096);
        w.begin_object("mesh", true);
        w.id(7);
        w.begin_geometry("instance");
        const int32_t id = 7;
        w.attribute("id", code::int1, &id);
        w.end_geometry();
        w.use_material("shared");
        w.end_object();
        w.end_group();
        w.end_group();

        w.begin_object("reusable", false);
        w.end_object();
        w.begin_material("shared", false);
        w.begin_shader("named", "qor_diffuse");
        const float colour[3] = {1, 0.5f, 0.25f};
        w.attribute("diffuse", code::float3, colour);
        w.end_shader();
        w.begin_shader_id("qor_diffuse", 3);
        w.link_shader_id("diffuse_map", 2);
        w.end_shader();
        // Four consecutive roles and one apart from them, all with the same numbered shader, so
        // that the lines differ by role alone. Role 0 is written as "surface".
        for (const int role : {0, 1, 2, 3, 7}) {
            w.assign_shader_id(role, 3);
        }
        w.end_material();

        w.begin_animation("spin", "linear");
        w.end_animation();
        w.begin_load("qorrtopt.so");
        const int32_t on = 1;
        w.attribute("import_mode", code::boolean, &on);
        w.end_load();
        w.begin_options();
        w.attribute("samples", code::int1, &id);
        w.end_options();
        w.begin_camera(nullptr);
        w.end_camera();
        w.modify_camera("main");
        w.end_camera();
        w.begin_image();
        w.end_image();
        w.begin_output("beauty", "rgba", "out.png");
        w.end_output();
        w.begin_light("sun");
        w.end_light();
        w.begin_accel("bvh");
        w.end_accel();
        w.begin_matrix("m");
        w.end_matrix();
        w.progress("exporting", 0.5f);
        // The zero byte comes first, so a writer that took the data for a terminated string would
        // write nothing of it; the length passed with it decides.
        const unsigned char bytes[] = {0x00, 0x7f, 0xff};
        w.icon(bytes, 3);
        w.blob("thumbnail", bytes, 3);
        w.print("two\nlines");
        w.error("No triangles defined");
        w.render();
        w.raw_text("// raw\n// text\n");
    });
    nimbrel_test::expect_golden("sceneapi/every_operation.nbs", text);
}

// Anonymous shaders nest through push/pop; named and numbered shaders inside captured ones go to
// the stream at once.
TEST(SceneFileWriter, ShaderCaptureStacks) {
    // A shader without a name is collected as text, and current_shader() hands out that text for
    // placing later. push_shader sets the outer capture aside while an inner one is built, and
    // pop_shader makes the outer one current again.
    const std::string text = scene_output([](qorScene_api_file& w) {
        w.begin_material("m", true);
        w.begin_shader(nullptr, "qor_layered");
        // Taken as soon as the shader is open. The checks below show that it still equals
        // current_shader() after the nested capture and after the shader is closed.
        qor::shader_text outer = w.current_shader();
        const float half = 0.5f;
        w.attribute("mix", code::float1, &half);
        w.push_shader();
        w.begin_shader(nullptr, "qor_texture");
        w.attribute("file", code::string, "wood.png");
        w.end_shader();
        // Must be read before pop_shader, which makes the outer shader current again; read
        // afterwards, it would be the outer one and the link below would put that shader into
        // itself.
        qor::shader_text inner = w.current_shader();
        w.pop_shader();
        EXPECT_EQ(w.current_shader(), outer);
        w.link_shader("base", inner);
        w.begin_shader_id("qor_noise", 1);
        w.attribute("scale", code::float1, &half);
        w.end_shader();
        w.begin_shader("named", "qor_glossy");
        w.end_shader();
        w.link_shader_id("bump", 1);
        w.end_shader();
        EXPECT_EQ(w.current_shader(), outer);
        w.assign_shader(0, outer);
        w.assign_shader(1, nullptr);
        w.end_material();

        w.begin_camera("view");
        w.begin_shader(nullptr, "qor_envmap");
        w.attribute("texture", code::string, "startup.hdr");
        w.end_shader();
        qor::shader_text environment = w.current_shader();
        // An attribute of the shader code takes the address of the handle, whereas assign_shader
        // and link_shader take the handle itself.
        w.attribute("reflection map", code::shader, &environment);
        w.end_camera();
    });
    nimbrel_test::expect_golden("sceneapi/shader_capture.nbs", text);
}

// Scalars and text arrays of every code, in list form and in statement form.
void write_every_value_code(qorScene_api_file& w) {
    // Chosen for the six significant digits of %g: 1e-7 needs an exponent, and 123456.7 loses its
    // fraction and becomes 123457.
    const float f[4] = {1.5f, -2.0f, 1e-7f, 123456.7f};
    const double d[16] = {0.1, -2.5, 1e300, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1};
    const int32_t i[4] = {-1, 0, 2147483647, 2};
    const char* by_reference = "by reference";
    const float inf = std::numeric_limits<float>::infinity();
    // FLT_MAX and its negative stand beside the infinities because the limits themselves are
    // replaced as well. Of the six values, 3.0e38 alone lies strictly inside them.
    const float out_of_range[] = {inf, -inf, std::nanf(""), FLT_MAX, -FLT_MAX, 3.0e38f};
    const double inf_double = std::numeric_limits<double>::infinity();
    // 1e39 is an ordinary finite double but lies beyond FLT_MAX, the limit of the clamped forms.
    // The same values serve for single doubles and for the double array, so both treatments are on
    // record side by side.
    const double doubles_out_of_range[] = {1e39, -1e39, 0.25, inf_double};

    w.begin_geometry("values");
    w.attribute("float3", code::float3, f);
    w.attribute("float4", code::float4, f);
    w.attribute("float", code::float1, f);
    for (const float& bad : out_of_range) {
        w.attribute("float replaced", code::float1, &bad);
    }
    w.attribute("double", code::double1, d);
    w.attribute("double not replaced", code::double1, &doubles_out_of_range[0]);
    w.attribute("double inf", code::double1, &inf_double);
    w.attribute("double3", code::double3, d);
    w.attribute("int", code::int1, i);
    w.attribute("int second kind", code::int1_b, i);
    // Uses i[3], which is 2: a boolean is written as 1 for whatever is not zero, not as its
    // number.
    w.attribute("bool two", code::boolean, &i[3]);
    w.attribute("bool zero", code::boolean, &i[1]);
    w.attribute("matrix", code::matrix, identity);
    w.attribute("string", code::string, "plain");
    w.attribute("empty string", code::string, "");
    // This code takes the address of a pointer to the text, while the plain string code takes the
    // text pointer itself. Mixing the two up would make the writer read a pointer's bytes as
    // characters.
    w.attribute("string ref", code::string_ref, &by_reference);
    w.attribute("hex string", code::string, "a\"b");
    w.attribute("float2", code::float2, f);
    w.attribute("float4 second kind", code::float4_b, f);
    w.attribute("int2", code::int2, i);
    w.attribute("int3", code::int3, i);
    w.attribute("int4", code::int4, i);
    w.attribute("nothing 0x2000", 0x2000, f);
    w.attribute("nothing 8", 8, f);

    // The second member counts elements, not numbers: one triple reads three floats, one quad
    // four, and the two double triples below read six doubles. The source arrays must be at least
    // that long.
    const array_value triples{f, 1};
    const array_value quads{f, 1};
    const array_value floats{out_of_range, 6};
    const array_value doubles{doubles_out_of_range, 4};
    const array_value double_triples{d, 2};
    const array_value ints{i, 4};
    const array_value empty{i, 0};
    const array_value matrices{d, 1};
    // Packed strings lie one behind the other, each with its terminator, so the count of 2 is what
    // tells the writer to go on after the first zero byte.
    const char packed[] = "one\0two";
    const array_value strings{packed, 2};
    const char* pointers[] = {"x", "y\nz"};
    const array_value string_refs{pointers, 2};
    w.attribute("float3 array", code::array | code::float3, &triples);
    w.attribute("float4 array", code::array | code::float4, &quads);
    w.attribute("float array", code::array | code::float1, &floats);
    w.attribute("double array", code::array | code::double1, &doubles);
    w.attribute("double3 array", code::array | code::double3, &double_triples);
    w.attribute("int array", code::array | code::int1, &ints);
    w.attribute("bool array", code::array | code::boolean, &ints);
    w.attribute("int array second kind", code::array | code::int1_b, &ints);
    w.attribute("empty array", code::array | code::int1, &empty);
    w.attribute("matrix array", code::array | code::matrix, &matrices);
    w.attribute("string array", code::array | code::string, &strings);
    w.attribute("string ref array", code::array | code::string_ref, &string_refs);
    w.attribute("nothing 0x800E", code::array | code::float2, &triples);
    w.end_geometry();

    // Inside a group an attribute is a statement, without quotes around its name or a comma at its
    // end, unlike in the geometry above. One scalar and one array repeat in this form.
    w.begin_group("statements", true);
    w.attribute("int", code::int1, i);
    w.attribute("float3 array", code::array | code::float3, &triples);
    w.end_group();
}

TEST(SceneFileWriter, EveryValueCodeAsText) {
    nimbrel_test::expect_golden("sceneapi/every_value_code.nbs",
                                scene_output(write_every_value_code));
}

// The host's other threads share the process's locale: the writer neither changes it nor depends
// on it.
TEST(SceneFileWriter, EveryValueCodeIsWrittenAloneUnderADecimalCommaLocale) {
    // Copied into a string because the pointer that setlocale returns may be overwritten by the
    // next call to it, and the name is needed to restore the locale at the end.
    const std::string original = std::setlocale(LC_ALL, nullptr);
    const char* comma = nullptr;
    // Named as the POSIX and the Windows runtime know them.
    for (const char* candidate :
         {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252"}) {
        // A candidate must be installed and must really have the decimal comma; a locale that can
        // be set but has a point would let the test pass without testing anything.
        if (std::setlocale(LC_ALL, candidate) &&
            std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            comma = candidate;
            break;
        }
    }
    if (!comma) {
        // A candidate may have been set and then turned down for its decimal point, so the locale
        // is put back before skipping too.
        std::setlocale(LC_ALL, original.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/setup makes "
                        "de_DE.UTF-8)";
    }
    const std::string in_force = std::setlocale(LC_ALL, nullptr);
    std::string while_writing;
    const std::string text = scene_output([&](qorScene_api_file& w) {
        write_every_value_code(w);
        // Read while the writer is still in use, so a change that the writer undid on closing
        // would show as well. scene_output runs the calls three times, and the value kept is that
        // of the last run, with sixteen threads.
        while_writing = std::setlocale(LC_ALL, nullptr);
    });
    EXPECT_EQ(while_writing, in_force) << "the writer leaves the locale alone";
    // Restored before the golden comparison, so that neither it nor the tests that follow run
    // under the comma locale.
    std::setlocale(LC_ALL, original.c_str());
    // The same golden text as in the test above, so a comma in place of one decimal point is
    // enough to fail.
    nimbrel_test::expect_golden("sceneapi/every_value_code.nbs", text);
}

TEST(SceneFileWriter, LongTextArraysBreakAfterNineThenEveryEight) {
    std::vector<float> values(20);
    for (size_t k = 0; k < values.size(); ++k) {
        values[k] = static_cast<float>(k);
    }
    const std::string text = scene_output([&](qorScene_api_file& w) {
        w.begin_geometry("g");
        const array_value array{values.data(), 20};
        w.attribute("a", code::array | code::float1, &array);
        // With nine elements the first break falls behind the last one, which leaves the closing
        // bracket on a line of its own. The twenty elements of the first array split into 9, 8 and
        // 3.
        const array_value nine{values.data(), 9};
        w.attribute("b", code::array | code::float1, &nine);
        w.end_geometry();
    });
    EXPECT_EQ(text, "geometry \"g\" {\n"
                    " \"a\" [ 0,1,2,3,4,5,6,7,8,\n"
                    " 9,10,11,12,13,14,15,16,\n"
                    " 17,18,19 ] ,\n"
                    " \"b\" [ 0,1,2,3,4,5,6,7,8 \n"
                    " ] ,\n"
                    "}\n");
}

TEST(SceneFileWriter, BinaryArraysAreTaggedLittleEndianBlocks) {
    const int32_t ints[] = {5, 7};
    const float triple[] = {1, 2, 3, 4, 5, 6};
    // The NaN here and the infinity below are values that the text form replaces by -1. The
    // expected blocks hold their bytes unchanged: in binary there is no clamping.
    const float floats[] = {std::nanf("")};
    const double doubles[] = {0.5, std::numeric_limits<double>::infinity()};
    const std::string text = scene_output(
        [&](qorScene_api_file& w) {
            const array_value int_array{ints, 2};
            const array_value triple_array{triple, 2};
            const array_value float_array{floats, 1};
            const array_value double_array{doubles, 2};
            // Booleans have no binary block: even in this mode they are written as text, and 5 and
            // 7 both become 1.
            const array_value bools{ints, 2};
            w.attribute("i", code::array | code::int1, &int_array);
            w.attribute("i2", code::array | code::int1_b, &int_array);
            w.attribute("c", code::array | code::float3, &triple_array);
            w.attribute("f", code::array | code::float1, &float_array);
            w.attribute("r", code::array | code::double1, &double_array);
            w.attribute("b", code::array | code::boolean, &bools);
        },
        binary_mode);
    // Both integer codes give the same kind letter and therefore the same block.
    const std::string i_block = binary_block('i', ints, 2, 4);
    EXPECT_EQ(text, "\"i\" [ " + i_block + "] ,\n" +                             //
                        "\"i2\" [ " + i_block + "] ,\n" +                        //
                        "\"c\" [ " + binary_block('c', triple, 6, 4) + "] ,\n" + //
                        "\"f\" [ " + binary_block('f', floats, 1, 4) + "] ,\n" + //
                        "\"r\" [ " + binary_block('r', doubles, 2, 8) + "] ,\n" +
                        "\"b\" [ 1,1 ] ,\n");
}

struct ModeCase {
    const char* label;
    unsigned mode;
};

class SmallArrayReuse : public testing::TestWithParam<ModeCase> {};

// A small array waits for its batch in a copy: the caller may reuse its memory as soon as the
// call returns, before any thread has formatted it.
TEST_P(SmallArrayReuse, ArrayKeepsItsNumbersWhenTheCallerReusesItsMemory) {
    const float first[] = {1.5f, -2, 3};
    const float second[] = {9, 9, 9};
    const unsigned mode = GetParam().mode;
    const std::string text = scene_output(
        [&](qorScene_api_file& w) {
            // Created inside the calls because scene_output runs them once for each thread count;
            // a vector shared by the runs would already hold the second values when the next run
            // begins.
            std::vector<float> reused(first, first + 3);
            const array_value point{reused.data(), 1};
            w.attribute("p", code::array | code::float3, &point);
            // The array_value still points at this memory, so "q" must show the nines. A writer
            // that kept the pointer and not the numbers would show them for "p" as well.
            std::copy(second, second + 3, reused.begin());
            w.attribute("q", code::array | code::float3, &point);
        },
        mode);
    EXPECT_EQ(text, mode == binary_mode
                        ? "\"p\" [ " + binary_block('c', first, 3, 4) + "] ,\n\"q\" [ " +
                              binary_block('c', second, 3, 4) + "] ,\n"
                        : "\"p\" [ 1.5 -2 3 ] ,\n\"q\" [ 9 9 9 ] ,\n");
}

const ModeCase both_modes[] = {{"text", nimbrel_test::export_mode}, {"binary", binary_mode}};
INSTANTIATE_TEST_SUITE_P(SceneFileWriter, SmallArrayReuse, testing::ValuesIn(both_modes),
                         nimbrel_test::LabelName());

TEST(SceneFileWriter, ElementByElementArrays) {
    const std::string text = scene_output([](qorScene_api_file& w) {
        w.begin_geometry("g");
        w.begin_array("points");
        // Five points and eight integers given one at a time; the writer is not told the length
        // beforehand and has to place separators and breaks as the elements arrive.
        for (int k = 0; k < 5; ++k) {
            const float p[3] = {static_cast<float>(k), 0, 1};
            w.array_element(code::float3, p);
        }
        w.end_array();
        w.begin_array("ints");
        for (int32_t k = 0; k < 8; ++k) {
            w.array_element(code::int1, &k);
        }
        w.end_array();
        // Elements of any code are written as a single value of that code.
        w.begin_array("mixed");
        w.array_element(code::string, "plain");
        const char* by_reference = "a\"b";
        w.array_element(code::string_ref, &by_reference);
        const int32_t two = 2;
        w.array_element(code::boolean, &two);
        w.array_element(0x2000, &two);
        w.end_array();
        w.end_geometry();
    });
    nimbrel_test::expect_golden("sceneapi/element_arrays.nbs", text);

    const float p[3] = {1, 2, 3};
    const int32_t k = 9;
    // In binary mode the elements of an array are gathered into a single block, written when the
    // array ends: two triples give one 'c' block with a count of 6, not two blocks of 3.
    const std::string binary = scene_output(
        [&](qorScene_api_file& w) {
            w.begin_array("points");
            w.array_element(code::float3, p);
            w.array_element(code::float3, p);
            w.end_array();
            w.begin_array("ints");
            w.array_element(code::int1, &k);
            w.end_array();
            w.begin_array("floats");
            w.array_element(code::float1, &p[0]);
            w.array_element(code::float1, &p[1]);
            w.end_array();
            w.begin_array("doubles stay text");
            // Unlike a whole double array, which becomes an 'r' block, doubles given one by one
            // stay text with sixteen decimals even in binary mode.
            const double half = 0.5;
            w.array_element(code::double1, &half);
            w.array_element(code::double1, &half);
            w.end_array();
        },
        binary_mode);
    const float pp[6] = {1, 2, 3, 1, 2, 3};
    EXPECT_EQ(binary, "\"points\" [\n " + binary_block('c', pp, 6, 4) + " ],\n" + "\"ints\" [\n " +
                          binary_block('i', &k, 1, 4) + " ],\n" + "\"floats\" [\n " +
                          binary_block('f', p, 2, 4) + " ],\n" +
                          "\"doubles stay text\" [\n 0.5000000000000000, 0.5000000000000000 ],\n");
}

struct QuotingCase {
    const char* label;
    const char* name;
    const char* written;
};

class NameQuoting : public testing::TestWithParam<QuotingCase> {};

// A name written in hex is xX followed by two lower-case digits per byte, without quotes: a"b has
// the bytes 61, 22 and 62 and becomes xX612262. The outer group is there so that the name is also
// seen behind an indentation.
TEST_P(NameQuoting, NamesThatCannotBeQuotedAreWrittenInHex) {
    const std::string text = scene_output([&](qorScene_api_file& w) {
        w.begin_group("outer", true);
        w.begin_group(GetParam().name, true);
    });
    EXPECT_EQ(text, std::string("\ngroup \"outer\" {\n\n ") + GetParam().written);
}

// A double quote, a line feed, a carriage return or a byte outside ASCII turns the whole name to
// hex, not just the character concerned. An empty name stays a pair of quotes.
const QuotingCase quoting_cases[] = {
    {"plain", "g", "group \"g\" {\n"},
    {"empty", "", "group \"\" {\n"},
    {"double quote", "a\"b", "group xX612262 {\n"},
    {"line feed", "a\nb", "group xX610a62 {\n"},
    {"carriage return", "\r", "group xX0d {\n"},
    {"non-ASCII", "\xC3\xBC", "group xXc3bc {\n"},
    {"backslash and tab stay quoted", "a\\\tb", "group \"a\\\tb\" {\n"},
};
INSTANTIATE_TEST_SUITE_P(SceneFileWriter, NameQuoting, testing::ValuesIn(quoting_cases),
                         nimbrel_test::LabelName());

// A refused block returns false and writes nothing of its own, and closing one that is not open
// writes nothing either. The caller can therefore go on after a refusal without the braces getting
// out of step.
TEST(SceneFileWriter, TopLevelBlocksRefuseWhileAnotherIsOpen) {
    const std::string text = scene_output([](qorScene_api_file& w) {
        w.begin_object("o", true);
        EXPECT_FALSE(w.begin_camera("c"));
        EXPECT_FALSE(w.begin_options());
        EXPECT_FALSE(w.begin_image());
        w.end_camera();
        w.end_object();
        EXPECT_TRUE(w.begin_options());
        EXPECT_FALSE(w.begin_camera(nullptr));
        // The #modify prefix goes out before the camera is refused, which is why the expected text
        // has it in front of the brace that closes the options.
        EXPECT_FALSE(w.modify_camera("c"));
        w.end_options();
        EXPECT_TRUE(w.begin_image());
        w.end_image();
        // The second closing finds no image open and adds no brace.
        w.end_image();
    });
    EXPECT_EQ(text, "object \"o\" {\n"
                    "}\n"
                    "\n"
                    "options {\n"
                    " #modify }\n"
                    "\n"
                    "image {\n"
                    "}\n");
}

// Five closings with nothing open write three braces and one array end. The indentation does not
// drop below zero, and the statement after them starts at the first column.
TEST(SceneFileWriter, UnbalancedClosingsDoNotFail) {
    const std::string text = scene_output([](qorScene_api_file& w) {
        w.end_shader();
        w.pop_shader();
        w.end_group();
        w.end_array();
        w.end_object();
        w.flags(1);
    });
    EXPECT_EQ(text, "}\n}\n ],\n}\nflags 1\n");
}

TEST(SceneFileWriter, WithoutIndentationNothingIsAdded) {
    const std::string text = scene_output(
        [](qorScene_api_file& w) {
            w.begin_group("g", true);
            w.flags(1);
            w.raw_text("a\nb\n");
            w.end_group();
        },
        0x400000);
    // The lines inside the group start without a blank, raw text included, but the empty line
    // before the group remains: it belongs to the block and not to the indentation.
    EXPECT_EQ(text, "\ngroup \"g\" {\nflags 1\na\nb\n}\n");
}

// A writer without a stream still answers its calls: the group is opened and reported as such
// although its text goes nowhere, and before a shader has been started there is no current one.
TEST(SceneFileWriter, SmallOperationResults) {
    std::FILE* none = nullptr;
    qorScene_api_file w(none, false);
    EXPECT_FALSE(w.connect("localhost", 1, 0));
    EXPECT_FALSE(w.disconnect());
    EXPECT_FALSE(w.reserved_bool_op());
    EXPECT_FALSE(w.reserved_bool_op2());
    EXPECT_EQ(w.int_query_a(), 10);
    EXPECT_EQ(w.int_query_b(), 10);
    EXPECT_EQ(w.reserved_int_op(), 0);
    EXPECT_TRUE(w.set_mode(0x2));
    EXPECT_FALSE(w.set_mode(0x1));
    EXPECT_TRUE(w.begin_group("written nowhere", true));
    EXPECT_EQ(w.current_shader(), nullptr);
}

// Pieces longer than any scratch buffer, deeply indented, come out whole.
TEST(SceneFileWriter, LongPiecesAreNeitherCutNorOverflowed) {
    // More than three million characters in short lines, each of which must receive its own
    // indentation, and below it a name of two million characters without a single break. Together
    // they cover many small insertions and one long piece.
    std::string lines;
    for (int k = 0; lines.size() < 3'000'000; ++k) {
        lines += "line " + std::to_string(k) + "\n";
    }
    const std::string long_name(2'000'000, 'n');
    constexpr int depth = 200;
    const std::string text = scene_output([&](qorScene_api_file& w) {
        for (int k = 0; k < depth; ++k) {
            // Load blocks may be opened inside one another, so they serve to reach the depth;
            // block number k is indented by k blanks.
            w.begin_load("m");
        }
        w.raw_text(lines.c_str());
        const int32_t one = 1;
        w.attribute(long_name.c_str(), code::int1, &one);
    });

    const std::string indent(depth, ' ');
    std::string expected;
    for (int k = 0; k < depth; ++k) {
        expected += std::string(static_cast<size_t>(k), ' ') + "load \"m\" {\n";
    }
    size_t start = 0;
    while (start < lines.size()) {
        // The end includes the line feed, so each piece is a full line. The search succeeds every
        // time because the text ends in a line feed.
        const size_t end = lines.find('\n', start) + 1;
        expected += indent + lines.substr(start, end - start);
        start = end;
    }
    expected += indent + "\"" + long_name + "\" 1,\n";
    // The lengths are compared first, and the texts as a plain condition, so that a failure
    // reports a size or a false and does not print millions of characters.
    ASSERT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
}

TEST(SceneFileWriter, TransformsAndMatricesAreRoundedToSingleFloatsFirst) {
    // Six significant digits of the double show 1; of the nearest float, 1.00001.
    const double m[16] = {1.00000499, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Floats near 1 lie 2^-23 apart. 1.00000499 falls between the 41st and the 42nd step above 1
    // and is nearer to the 42nd, about 1.0000050068, which six digits round up to 1.00001.
    const std::string text = scene_output([&](qorScene_api_file& w) {
        w.transform(m);
        w.set_transform(m);
        w.attribute("m", code::matrix, m);
    });
    EXPECT_EQ(text, "transform 1.00001 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                    "set transform 1.00001 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                    "\"m\" 1.00001 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1,\n");
}

// Names in list form take the block's indentation when quoted, none when written in hex.
TEST(SceneFileWriter, HexNamesInListFormAreNotIndented) {
    const std::string text = scene_output([](qorScene_api_file& w) {
        w.begin_geometry("g");
        w.begin_geometry("h");
        const int32_t one = 1;
        for (const char* name : {"plain", "a\"b"}) {
            w.attribute(name, code::int1, &one);
            w.link_shader_id(name, 1);
            w.begin_array(name);
            // An array closed without elements still ends one level deeper than its name: three
            // blanks of indentation inside two blocks, and the blank with which the closing text
            // itself begins.
            w.end_array();
        }
        w.begin_shader(nullptr, "qor_diffuse");
        w.end_shader();
        // The captured text is indented afresh where it is placed, here by two blanks on each
        // line, although the hex name before it has none.
        w.link_shader("\xC3\xBC", w.current_shader());
    });
    EXPECT_EQ(text, "geometry \"g\" {\n"
                    " geometry \"h\" {\n"
                    "  \"plain\" 1,\n"
                    "  \"plain\" ! 1,\n"
                    "  \"plain\" [\n"
                    "    ],\n"
                    "xX612262 1,\n"
                    "xX612262 ! 1,\n"
                    "xX612262 [\n"
                    "    ],\n"
                    "xXc3bc !   \"qor_diffuse\" {\n"
                    "  }  ,\n");
}

// Raw texts hold bytes with a length (here a hex string): indenting them would change those bytes,
// so every placement copies them unchanged.
TEST(SceneFileWriter, RawShaderTextIsPlacedByteForByte) {
    const std::string text = scene_output([](qorScene_api_file& w) {
        w.begin_material("m", true);
        w.begin_geometry("g");
        w.begin_shader(nullptr, "qor_texture");
        // The two bytes above ASCII force the file name into hex, and that is what makes the
        // captured shader a raw text.
        w.attribute("file", code::string, "caf\xC3\xA9.png");
        w.end_shader();
        qor::shader_text raw = w.current_shader();
        // The same text is placed in three ways: as a link, as an attribute value and as an
        // assignment. In the expected text its lines keep the one blank or none they were captured
        // with, although two blocks are open around them.
        w.link_shader("linked", raw);
        w.attribute("placed", code::shader, &raw);
        w.assign_shader(0, raw);
    });
    const std::string raw = "\"qor_texture\" {\n \"file\" xX636166c3a92e706e67,\n}";
    EXPECT_EQ(text, "material \"m\" {\n"
                    " geometry \"g\" {\n"
                    "  \"linked\" ! " +
                        raw + "  ,\n" + "  \"placed\" " + raw + ",\n" + "  surface " + raw +
                        "  \n");
}

struct WriterCase {
    const char* label;
    std::function<void(qorScene_api_file&)> calls;
    const char* written;
};

// GoogleTest finds this function through the namespace of WriterCase and calls it in its messages;
// without it a failing case would appear as a dump of the object's bytes.
void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.label;
}

class WriterState : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterState, ShowsInWhatFollows) {
    EXPECT_EQ(scene_output(GetParam().calls), GetParam().written);
}

// At namespace scope, so that the lambdas below can take its address without capturing anything
// and the address stays valid whenever they run.
const int32_t one = 1;

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterState,
    ::testing::Values(
        // A top-level block goes to the file even when opened inside an anonymous shader.
        WriterCase{"OptionsEndCapture",
                   [](qorScene_api_file& w) {
                       // The shader text does not appear in the output, but the level of
                       // indentation it opened remains, so the options stand one blank in and
                       // their attribute two.
                       w.begin_shader(nullptr, "qor_envmap");
                       w.begin_options();
                       w.attribute("a", code::int1, &one);
                   },
                   " \n options {\n  a 1\n"},
        WriterCase{"CameraEndsCapture",
                   [](qorScene_api_file& w) {
                       w.begin_shader(nullptr, "qor_envmap");
                       w.begin_camera("c");
                   },
                   " \n camera \"c\" {\n"},
        WriterCase{"ImageEndsCapture",
                   [](qorScene_api_file& w) {
                       w.begin_shader(nullptr, "qor_envmap");
                       w.begin_image();
                   },
                   " \n image {\n"},
        // Closing a top-level block leaves list form, whatever was open around it.
        WriterCase{"OptionsClosedToListForm",
                   [](qorScene_api_file& w) {
                       w.begin_options();
                       w.end_options();
                       w.attribute("a", code::int1, &one);
                   },
                   "\noptions {\n}\n\"a\" 1,\n"},
        WriterCase{"CameraClosedToListForm",
                   [](qorScene_api_file& w) {
                       w.begin_group("g", true);
                       // No camera is open here and nothing is written, yet the call still
                       // switches to list form: the attribute comes out quoted and with a comma,
                       // though the group around it would make it a statement.
                       w.end_camera();
                       w.attribute("a", code::int1, &one);
                   },
                   "\ngroup \"g\" {\n \"a\" 1,\n"},
        WriterCase{"ImageClosedToListForm",
                   [](qorScene_api_file& w) {
                       w.begin_image();
                       w.end_image();
                       w.attribute("a", code::int1, &one);
                   },
                   "\nimage {\n}\n\"a\" 1,\n"},
        // An output block lists its attributes, and statements follow it.
        WriterCase{"OutputListsThenStatements",
                   [](qorScene_api_file& w) {
                       w.begin_group("g", true);
                       w.begin_output("a", "b", "c");
                       // Quoted with a comma inside the output block, while the attribute after
                       // the block's end is a plain statement again.
                       w.attribute("x", code::int1, &one);
                       w.end_output();
                       w.attribute("y", code::int1, &one);
                   },
                   "\ngroup \"g\" {\n output \"a\" \"b\" \"c\" {\n  \"x\" 1,\n }\n y 1\n"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

namespace {

// Large arrays (formatted a batch at a time from the caller's memory) between many small ones
// (copied into batches), in blocks, captured shaders and binary mode: the text must not depend
// on how many threads format it.
TEST(SceneFileWriter, ThreadsDoNotChangeTheTextOfALargeRandomMesh) {
    // A fixed seed makes the numbers repeatable on one platform. No text is stored for them: the
    // runs with different thread counts are compared with one another.
    std::mt19937 bits(18);
    std::uniform_real_distribution<float> coordinate(-2000.0f, 2000.0f);
    std::vector<float> vertices(3 * 150'000);
    for (float& v : vertices) {
        v = coordinate(bits);
    }
    std::vector<int32_t> triangles(450'000);
    for (int32_t& t : triangles) {
        t = static_cast<int32_t>(bits() % 150'000);
    }
    // The small sizes surround the line breaks: 8 elements stay on one line, 9 end exactly at the
    // first break, and 17 and 25 at the next two. 0 gives an empty array.
    const size_t sizes[] = {0, 1, 8, 9, 10, 17, 25, 1000, 40'000};
    const auto calls = [&](qorScene_api_file& w) {
        w.begin_group("plant", true);
        for (int round = 0; round < 3; ++round) {
            w.begin_object("big", true);
            w.begin_geometry("triangles");
            const array_value all{vertices.data(), 150'000};
            w.attribute("vertices", code::array | code::float3, &all);
            const array_value indices{triangles.data(), 450'000};
            w.attribute("triangles", code::array | code::int1, &indices);
            w.end_geometry();
            w.end_object();
            for (const size_t size : sizes) {
                w.begin_object("small", true);
                w.begin_geometry("triangles");
                // Each round starts at another offset, so the small arrays differ between rounds.
                // The furthest read is size 40'000 in round 2: it starts at float 240'000 and ends
                // at 360'000, within the 450'000 there are.
                const array_value part{vertices.data() + 3 * size * static_cast<size_t>(round),
                                       static_cast<uint32_t>(size)};
                w.attribute("vertices", code::array | code::float3, &part);
                const array_value uvs{vertices.data() + size, static_cast<uint32_t>(2 * size)};
                w.attribute("uv_tex", code::array | code::float1, &uvs);
                w.end_geometry();
                w.end_object();
            }
            w.begin_shader(nullptr, "captured");
            const array_value some{vertices.data(), 100};
            w.attribute("points", code::array | code::float3, &some);
            w.end_shader();
            w.assign_shader(0, w.current_shader());
            // The mode changes in mid-stream, when text arrays written before may still be waiting
            // for a thread. Each array must keep the mode in force at its call; the middle round
            // writes binary, the others text.
            w.set_mode(round == 1 ? binary_mode : nimbrel_test::export_mode);
            // Reads the first hundred floats as integers, which works because both are four bytes
            // wide; the numbers mean nothing but are varied.
            w.attribute("binary or text", code::array | code::int1, &some);
            w.attribute("whole mesh binary or text", code::array | code::float3, &all);
            w.set_mode(nimbrel_test::export_mode);
        }
        w.end_group();
    };
    // Makes sure that the runs produced enough text to spread over many batches; the comparison
    // between thread counts has already been made inside scene_output.
    EXPECT_GT(scene_output(calls).size(), size_t{20'000'000});
    // Nothing to write to: the batches go nowhere, whatever the threads.
    qorScene_api_file nowhere(nullptr, false, 16);
    calls(nowhere);
}

} // namespace

namespace {

class FlushWithThreads : public testing::TestWithParam<unsigned> {};

// The stream gets the text in large writes; a flush hands it everything so far, array text
// included, and the writer goes on after it.
TEST_P(FlushWithThreads, FlushHandsEverythingWrittenSoFarToTheStream) {
    const std::vector<int32_t> small(100, 7);
    const std::vector<int32_t> large(1'000'000, 7);
    nimbrel_test::TemporaryFile file;
    // Built directly and not through scene_output, because the file has to be looked at while the
    // writer is still open.
    qorScene_api_file writer(file.stream(), false, GetParam());
    writer.set_mode(nimbrel_test::export_mode);
    writer.begin_group("g", true);
    const array_value few{small.data(), 100};
    writer.attribute("few", code::array | code::int1, &few);
    EXPECT_LT(file.bytes().size(), size_t{1000});
    writer.flush();
    const std::string first = file.bytes();
    // In a group the array ends without a comma. The last index is 99, not a multiple of eight, so
    // no line break comes between the last 7 and the bracket; the same holds for index 999'999
    // below.
    EXPECT_EQ(first.substr(first.size() - 5), "7 ] \n");
    const array_value many{large.data(), 1'000'000};
    writer.attribute("many", code::array | code::int1, &many);
    writer.end_group();
    writer.flush();
    const std::string second = file.bytes();
    // What the first flush handed over must stay as it was: the writer appends to it and neither
    // repeats nor rewrites it.
    EXPECT_EQ(second.substr(0, first.size()), first);
    EXPECT_EQ(second.substr(second.size() - 7), "7 ] \n}\n");
}

INSTANTIATE_TEST_SUITE_P(SceneFileWriter, FlushWithThreads, testing::Values(1u, 2u, 16u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return std::to_string(info.param) + "_threads";
                         });

TEST(SceneFileWriter, ExportThreadsComeFromTheEnvironmentOrTheCores) {
    // hardware_concurrency may return 0 when the number is not known, and at least one thread is
    // needed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const struct {
        const char* setting;
        unsigned threads;
    } cases[] = {{"3", 3},      {"1", 1},      {"100000", 256}, {"0", cores},
                 {"-2", cores}, {"4x", cores}, {"", cores}};
    for (const auto& c : cases) {
        // The variable is set anew for each case, so export_threads has to read it at each call; a
        // value remembered from the first case would fail the second.
        ASSERT_TRUE(platform::set_environment_variable("NIMBREL_EXPORT_THREADS", c.setting));
        EXPECT_EQ(qor::export_threads(), c.threads) << '"' << c.setting << '"';
    }
    // Leaves the setting empty, which counts as no setting, so that tests running later in this
    // process get the number of cores and not the last case's value.
    ASSERT_TRUE(platform::set_environment_variable("NIMBREL_EXPORT_THREADS", ""));
}

} // namespace
