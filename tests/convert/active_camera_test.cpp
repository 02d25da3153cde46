// The active viewport's camera as the scene camera: the exact values it is given, and when there
// is none.
#include "convert/ActiveCamera.h"
#include "convert/FusionExporter.h"
#include "sceneapi/LightFactory.h"
#include "sceneapi/qorScene_api_file.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "sim/SimApplication.h"
#include "support/TemporaryFile.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace adsk;

namespace {

// Runs convert_active_camera on a simulated viewport and compares the numbers it hands to the
// scene layer. The layer in the context is a RecordingLayer, which notes each vector, float and
// string by name before the base class writes it as text through the factory's temporary file.
// Tests set the simulated camera first, convert, then read the recorded maps. They separate a
// camera that is left out quietly from a missing host object, which raises an exception.
class TemporaryFileFactory final : public qor::LightFactory {
public:
    qor::qorScene_api* api() override { return &writer_; }
    void write_header(qor::qorSceneapi_oo&) override {}
    void close() override {}

private:
    // The writer takes this file's stream when it is built, so the file has to be declared before
    // it and is destroyed after it.
    nimbrel_test::TemporaryFile file_;
    qor::qorScene_api_file writer_{file_.stream(), false};
};

/// Keeps the exact values the camera writes, beside the text.
class RecordingLayer final : public qor::qorSceneapi_oo {
public:
    using qorSceneapi_oo::qorSceneapi_oo;

    // The values are copied as doubles before the base class formats them, so a test can compare
    // exact bits and not a printed approximation.
    void set_vector(const std::string& name, const double* xyz) override {
        vectors[name] = {xyz[0], xyz[1], xyz[2]};
        qorSceneapi_oo::set_vector(name, xyz);
    }
    void set_float(const std::string& name, float value) override {
        floats[name] = value;
        qorSceneapi_oo::set_float(name, value);
    }
    void set_string(const std::string& name, const std::string& value) override {
        strings[name] = value;
        qorSceneapi_oo::set_string(name, value);
    }

    // The last value written under a name wins. Reading a missing name with [] gives zeros or an
    // empty string, so a value that was not written shows up as a failed comparison.
    std::map<std::string, std::array<double, 3>> vectors;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
};

class ActiveCameraTest : public ::testing::Test {
protected:
    ActiveCameraTest() : context(nullptr, app.application) {
        // The plain pointer is taken before the move. The context then owns the layer, and as it
        // is declared after the factory it is destroyed first, so the layer goes before the
        // factory it was built on.
        auto recording = std::make_unique<RecordingLayer>(factory);
        layer = recording.get();
        context.object_layer = std::move(recording);
        context.length_scale = 10.0f;
    }

    // A reference into the simulated viewport: changes made through it are seen by the next
    // conversion.
    sim::CameraSettings& camera() { return app->viewport_->camera_settings; }
    // A written camera has at least its projection string. Indexing strings with [] would add an
    // entry and make this true, so call it before any such read.
    bool wrote_camera() const { return !layer->strings.empty(); }

    sim::InstalledApplication app;
    TemporaryFileFactory factory;
    FusionExporter context;
    RecordingLayer* layer = nullptr;
};

TEST_F(ActiveCameraTest, PerspectiveCameraGetsScaledEyeUnitDirectionHostUpAndDegrees) {
    camera() = {};
    camera().type = core::PerspectiveCameraType;
    camera().eye = {10, 0, 0};
    camera().target = {0, 0, 0};
    camera().up = {0, 2, 0};
    // Pi / 6 in radians, which is 30 degrees. The eye at 10 becomes 100 under the length scale of
    // 10, while the direction (0 - 10) / 10 = -1 is left unscaled.
    camera().perspective_angle = 0.5235987755982988;

    convert_active_camera(context);

    EXPECT_EQ(layer->strings["projection"], "perspective");
    EXPECT_EQ(layer->vectors["position"], (std::array<double, 3>{100, 0, 0}));
    EXPECT_EQ(layer->vectors["direction"], (std::array<double, 3>{-1, 0, 0}));
    EXPECT_EQ(layer->vectors["up"], (std::array<double, 3>{0, 2, 0})); // neither scaled nor unit
    EXPECT_EQ(layer->floats["fov"], 30.0f);
}

TEST_F(ActiveCameraTest, ValuesAreRoundedToSinglePrecisionAfterTheDoubleArithmetic) {
    // This mixed type is written as a perspective camera too. The inputs have no exact binary
    // form, so a rounding step in the wrong place changes the last bits.
    camera().type = core::PerspectiveWithOrthoFacesCameraType;
    camera().eye = {1.1, -2.3, 0.7};
    camera().target = {0.3, 0.4, -5.9};
    camera().up = {0.1, 0.2, 0.3};
    camera().perspective_angle = 0.7;
    context.length_scale = 0.3937007784843445f;

    convert_active_camera(context);

    // Expected values as literals: computed here, the compiler's vectoriser has been seen to drop
    // the rounding to float inside an initialiser list.
    EXPECT_EQ(layer->vectors["position"],
              (std::array<double, 3>{0x1.bb76eep-2f, -0x1.cf9f3ep-1f, 0x1.1a3468p-2f}));
    // The differences are -0.8, 2.7 and -6.6 and the length about 7.176, giving roughly (-0.111,
    // 0.376, -0.920). These are compared within a few units in the last place, unlike the
    // position, which must match bit for bit.
    const double dx = 0.3 - 1.1, dy = 0.4 + 2.3, dz = -5.9 - 0.7;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const auto& direction = layer->vectors["direction"];
    EXPECT_FLOAT_EQ(direction[0], dx / length);
    EXPECT_FLOAT_EQ(direction[1], dy / length);
    EXPECT_FLOAT_EQ(direction[2], dz / length);
    // 0.1f widened to double is not 0.1, so this holds only if the host's doubles went through
    // float on the way.
    EXPECT_EQ(layer->vectors["up"], (std::array<double, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(layer->floats["fov"], 0x1.40db3ap+5f); // 0.7 * 180.0 * 0.3183098861837907
}

struct CameraCase {
    const char* label;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*set)(sim::CameraSettings&);
};

class UnformedCamera : public ActiveCameraTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(UnformedCamera, NoCameraForTypeZeroOrAViewDirectionTheHostCannotForm) {
    // Resetting to the defaults first means that the one change made by the case is what prevents
    // the camera.
    camera() = {};
    GetParam().set(camera());
    convert_active_camera(context);
    EXPECT_FALSE(wrote_camera());
}

// With the eye on the target the view vector is (0, 0, 0), which has no direction to bring to unit
// length. In all three cases the conversion returns normally and writes no strings.
INSTANTIATE_TEST_SUITE_P(
    ActiveCameraTest, UnformedCamera,
    testing::Values(
        CameraCase{"orthographic",
                   [](sim::CameraSettings& s) { s.type = core::OrthographicCameraType; }},
        CameraCase{"vector operations fail",
                   [](sim::CameraSettings& s) { s.vector_operations_fail = true; }},
        CameraCase{"eye on the target", [](sim::CameraSettings& s) { s.target = s.eye; }}),
    nimbrel_test::LabelName());

struct SpoiledHost {
    const char* label;
    void (*spoil)(sim::SimApplication&);
};

class MissingCameraPart : public ActiveCameraTest,
                          public testing::WithParamInterface<SpoiledHost> {};

TEST_P(MissingCameraPart, AMissingViewportCameraPointOrVectorIsTheHostsError) {
    // The damage is done to an application of its own, with a context and layer to match; only the
    // factory is shared with the fixture.
    sim::InstalledApplication fresh;
    FusionExporter other(nullptr, fresh.application);
    other.object_layer = std::make_unique<RecordingLayer>(factory);
    GetParam().spoil(*fresh);
    EXPECT_THROW(convert_active_camera(other), std::exception);
}

// The first case has no viewport at all; the second has a viewport that yields no camera. The
// other three have a camera with one point or vector absent.
INSTANTIATE_TEST_SUITE_P(
    ActiveCameraTest, MissingCameraPart,
    testing::Values(
        SpoiledHost{"viewport", [](sim::SimApplication& a) { a.viewport_ = nullptr; }},
        SpoiledHost{"camera", [](sim::SimApplication& a) { a.viewport_->has_camera = false; }},
        SpoiledHost{"eye",
                    [](sim::SimApplication& a) { a.viewport_->camera_settings.has_eye = false; }},
        SpoiledHost{
            "target",
            [](sim::SimApplication& a) { a.viewport_->camera_settings.has_target = false; }},
        SpoiledHost{"up",
                    [](sim::SimApplication& a) { a.viewport_->camera_settings.has_up = false; }}),
    nimbrel_test::LabelName());

} // namespace
