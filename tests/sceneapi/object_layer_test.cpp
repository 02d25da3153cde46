// The object layer: its construction output, its ids and the value codes its typed setters choose.
#include "sceneapi/LightFactory.h"
#include "sceneapi/qorScene_api_file.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/TemporaryFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using qor::qorSceneapi_oo;

/// A factory over a temporary file whose header is one marker line, so tests see the layer's own
/// construction output.
class MemoryFactory final : public qor::LightFactory {
public:
    // Without an api the writer stays null, so api() returns null and the layer has nothing to
    // write to.
    explicit MemoryFactory(bool with_api) {
        if (with_api) {
            writer_ = std::make_unique<qor::qorScene_api_file>(file_.stream(), false);
            writer_->set_mode(0x1);
        }
    }
    qor::qorScene_api* api() override { return writer_.get(); }
    // The writer is used unchecked, so this may be called only on a factory made with an api and
    // not yet closed.
    void write_header(qorSceneapi_oo& layer) override {
        header_layer = &layer;
        writer_->raw_text("// header\n");
    }
    // Only the writer goes; the temporary file stays, so text() can still read what was written.
    void close() override { writer_.reset(); }

    // A live writer may hold output it has not yet passed to the file, so it is flushed before the
    // bytes are read.
    std::string text() const {
        if (writer_) {
            writer_->flush();
        }
        return file_.bytes();
    }

    // Stays null until write_header runs, which lets a test tell whether the layer asked for a
    // header and for which layer.
    qorSceneapi_oo* header_layer = nullptr;

private:
    // The writer works on this file's stream, so the file must be declared first: members are
    // destroyed in reverse order, and the writer has to go while the stream still exists.
    nimbrel_test::TemporaryFile file_;
    std::unique_ptr<qor::qorScene_api_file> writer_;
};

// The marker line comes from MemoryFactory::write_header and the rest from the layer's
// constructor. Tests put this text before their own expected output, so they also check that
// construction wrote it once and first.
constexpr const char* construction_text =
    "// header\n#print \"Nimbrel SceneApi oo 9.1.3  (built Tue Apr 30 15:11:26 2019)\"\n"
    "version 9\n\n";

TEST(ObjectLayer, ConstructionWritesHeaderBannerAndVersion) {
    MemoryFactory factory(true);
    qorSceneapi_oo layer(factory);
    EXPECT_EQ(factory.header_layer, &layer);
    EXPECT_EQ(layer.api(), factory.api());
    EXPECT_EQ(factory.text(), construction_text);
}

// The null header_layer shows that the constructor does not even call write_header, which would
// dereference the null writer here.
TEST(ObjectLayer, WithoutApiNothingIsWritten) {
    MemoryFactory factory(false);
    qorSceneapi_oo layer(factory);
    EXPECT_EQ(layer.api(), nullptr);
    EXPECT_EQ(factory.header_layer, nullptr);
    EXPECT_EQ(factory.text(), "");
}

// The calls alternate so that a counter shared by objects and shaders would show: it would give
// the first shader 2 instead of 1. Taking an object id also writes its "id" line.
TEST(ObjectLayer, ObjectAndShaderIdsCountIndependentlyFromOne) {
    MemoryFactory factory(true);
    qorSceneapi_oo layer(factory);
    EXPECT_EQ(layer.next_object_id(), 1);
    EXPECT_EQ(layer.begin_shader("qor_diffuse"), 1);
    layer.end_shader();
    EXPECT_EQ(layer.next_object_id(), 2);
    EXPECT_EQ(layer.begin_shader("qor_glossy"), 2);
    layer.end_shader();
    // Attaching, even to the same api, starts object ids again at 1. The expected text goes
    // straight on to "id 1", so no second header or banner is written.
    layer.attach(layer.api());
    EXPECT_EQ(layer.next_object_id(), 1);
    EXPECT_EQ(factory.text(), std::string(construction_text) +
                                  "id 1\n#define shader 1 qor_diffuse {\n}\n"
                                  "id 2\n#define shader 2 qor_glossy {\n}\n"
                                  "id 1\n");
}

// The text shows which code each setter picked. A double prints with 16 decimals,
// 0.5000000000000000, while a float prints as 0.5; set_vector takes doubles yet prints them in the
// short form.
TEST(ObjectLayer, TypedSettersChooseTheirValueCodes) {
    MemoryFactory factory(true);
    qorSceneapi_oo layer(factory);
    const float colour[3] = {0.75f, 0.5f, 0.5f};
    const double vector[3] = {1, 2.5, -3};
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    layer.api()->begin_geometry("g");
    layer.set_string("s", "text");
    layer.set_color("c", colour);
    layer.set_vector("v", vector);
    layer.set_double("d", 0.5);
    layer.set_float("f", 0.5f);
    layer.set_int("i", -3);
    layer.set_bool("b", true);
    layer.set_bool("off", false);
    layer.set_matrix_array("m", std::vector<double>(m, m + 16));
    layer.set_int_array("ia", {1, 2});
    layer.set_float_array("fa", {0.5f});
    layer.set_double_array("da", {0.25});
    // Only whole triples are written: seven floats make two vectors, 1 2 3 and 4 5 6, and the
    // seventh value is dropped.
    layer.set_vector3f_array("seven floats", {1, 2, 3, 4, 5, 6, 7});
    layer.api()->end_geometry();
    layer.begin_group("g");
    layer.flags(3);
    layer.transform(m);
    // The second argument selects "set transform" in place of the plain "transform" written by the
    // line above.
    layer.transform(m, true);
    layer.progress("half", 0.5f);
    layer.report_error("bad mesh");
    layer.end_group();
    EXPECT_EQ(factory.text(), std::string(construction_text) +
                                  "geometry \"g\" {\n"
                                  " \"s\" \"text\",\n"
                                  " \"c\" 0.75 0.5 0.5,\n"
                                  " \"v\" 1 2.5 -3,\n"
                                  " \"d\" 0.5000000000000000,\n"
                                  " \"f\" 0.5,\n"
                                  " \"i\" -3,\n"
                                  " \"b\" on,\n"
                                  " \"off\" off,\n"
                                  " \"m\" [  1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 \n] ,\n"
                                  " \"ia\" [ 1,2 ] ,\n"
                                  " \"fa\" [ 0.5 ] ,\n"
                                  " \"da\" [ 0.2500000000000000 ] ,\n"
                                  " \"seven floats\" [ 1 2 3,4 5 6 ] ,\n"
                                  "}\n"
                                  "\n"
                                  "group \"g\" {\n"
                                  " flags 3\n"
                                  " transform 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1\n"
                                  " set transform 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1\n"
                                  " progress \"half\" 0.500\n\n"
                                  " #error \" bad mesh\"\n"
                                  "}\n");
}

TEST(ObjectLayer, SetCharsIsRefused) {
    MemoryFactory factory(true);
    qorSceneapi_oo layer(factory);
    // Taken after construction, so the comparison at the end proves that the refused call wrote
    // nothing before it threw.
    const std::string before = factory.text();
    try {
        layer.set_chars("x");
        FAIL() << "set_chars returned";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "const char * are deprecated");
    }
    EXPECT_EQ(factory.text(), before);
}

/// A subclass that overrides the two-argument transform must see the one-argument form too.
class ReplacingLayer final : public qorSceneapi_oo {
public:
    using qorSceneapi_oo::qorSceneapi_oo;
    using qorSceneapi_oo::transform;
    // The caller's flag is ignored and true is passed on, so output that went through this
    // override can be told by its "set transform".
    void transform(const double* m, bool) override { qorSceneapi_oo::transform(m, true); }
};

TEST(ObjectLayer, OneArgumentTransformDispatchesThroughTheSlot) {
    MemoryFactory factory(true);
    ReplacingLayer layer(factory);
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The call goes through the base type, so the one-argument form is the base's own. It prints
    // "set transform" only if it forwards to the virtual two-argument form; otherwise the line
    // would read "transform", as in the typed setters test.
    static_cast<qorSceneapi_oo&>(layer).transform(m);
    EXPECT_EQ(factory.text(),
              std::string(construction_text) + "set transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n");
}

} // namespace
