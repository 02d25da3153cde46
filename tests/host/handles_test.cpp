// Counted handles, typed queries, the empty error and the geometry the in-memory host gives out.
#include "sim/SimApplication.h"

#include "Core/UserInterface/CommandEventHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <typeinfo>

using namespace adsk;
using core::Ptr;

TEST(Ptr, DereferencingNullThrowsAPlainException) {
    Ptr<core::Application> none;
    try {
        none->activeDocument();
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        // Compares the exact type: a class derived from std::exception would also land in this
        // catch but fail here. Catching by reference keeps the thrown type visible to typeid.
        EXPECT_TRUE(typeid(error) == typeid(std::exception));
    }
    EXPECT_THROW(*none, std::exception);
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
}

TEST(Ptr, CountsReferencesAndReleasesTheLastOne) {
    // The count covers all live objects, so the test compares it with its value beforehand and
    // does not assume zero.
    const int before = sim::live_objects();
    {
        auto body = sim::make<sim::SimBody>("Plate");
        EXPECT_EQ(body->refcount(), 1);
        // Converting to the interface handle shares the object and adds a reference, 1 to 2. The
        // move below passes that reference on, so the count stays 2 and the source is left empty.
        Ptr<fusion::BRepBody> copy = body;
        EXPECT_EQ(body->refcount(), 2);
        Ptr<fusion::BRepBody> moved = std::move(copy);
        EXPECT_EQ(body->refcount(), 2);
        EXPECT_FALSE(copy);
        moved = nullptr;
        EXPECT_EQ(body->refcount(), 1);
        // getCopy adds a reference for the caller, and the handle made from the raw pointer takes
        // that one over without adding its own: 1 becomes 2, not 3. Without a handle to adopt it,
        // the reference would never be released.
        fusion::BRepBody* raw = body.getCopy();
        Ptr<fusion::BRepBody> adopted(raw);
        EXPECT_EQ(body->refcount(), 2);
        EXPECT_EQ(adopted, body);
    }
    // The inner block has ended, so every handle in it is gone and the body must be too.
    EXPECT_EQ(sim::live_objects(), before);
}

TEST(Ptr, ConvertingAsksTheObjectForTheInterface) {
    auto appearance = sim::make<sim::SimAppearance>("A1", "Red");
    auto color = appearance->add_color("generic_diffuse", 255, 0, 0);
    auto number = appearance->properties_->add<sim::SimFloatProperty>("surface_roughness", 0.5);

    Ptr<core::Property> as_property = color;
    // Goes back from the general type to the specific one, which the object itself has to confirm.
    Ptr<core::ColorProperty> back = as_property;
    EXPECT_EQ(back, color);
    EXPECT_EQ(as_property->cast<core::ColorProperty>(), color);
    EXPECT_STREQ(as_property->objectType(), "adsk::core::ColorProperty");
    EXPECT_STREQ(as_property->objectType(), core::ColorProperty::classType());

    Ptr<core::Property> plain = number;
    // A failed conversion gives a null handle and does not throw, so callers can test for a type
    // this way.
    EXPECT_FALSE(Ptr<core::ColorProperty>(plain));
    EXPECT_FALSE(plain->cast<core::FilenameProperty>());
    EXPECT_STREQ(plain->objectType(), "adsk::core::FloatProperty");
    EXPECT_TRUE(plain->cast<core::Base>());

    Ptr<core::Property> none;
    // Converting a null handle gives null again, although there is no object to ask.
    EXPECT_FALSE(Ptr<core::ColorProperty>(none));
}

TEST(Ptr, OnlyDesignsCastToDesign) {
    auto document = sim::make<sim::SimDocument>("Doc");
    // The drawing is added first, so index 0 is the product that must not convert and index 1 the
    // design.
    document->add_drawing();
    auto design = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Root");
    Ptr<core::Products> products = document->products();
    ASSERT_EQ(products->count(), 2u);
    EXPECT_FALSE(Ptr<fusion::Design>(products->item(0)));
    Ptr<fusion::Design> second = products->item(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rootComponent()->name(), "Root");
    EXPECT_EQ(second->unitsManager()->defaultLengthUnits(), "mm");
    // An index equal to the count gives null, not an exception.
    EXPECT_FALSE(products->item(2));
}

TEST(Application, GetAnswersTheInstalledApplication) {
    EXPECT_FALSE(core::Application::get());
    {
        sim::InstalledApplication app;
        EXPECT_EQ(core::Application::get(), app.application);
        {
            // Installations nest: the inner one takes over while it lives, and its end brings back
            // the outer one, not null.
            sim::InstalledApplication inner;
            EXPECT_EQ(core::Application::get(), inner.application);
        }
        EXPECT_EQ(core::Application::get(), app.application);
    }
    EXPECT_FALSE(core::Application::get());
}

TEST(Geometry, MatrixCellsAreRowByRowWithTheTranslationInColumnThree) {
    auto occurrence = sim::make<sim::SimOccurrence>(sim::make<sim::SimComponent>("Part"));
    occurrence->translate(1, 2, 3);
    Ptr<core::Matrix3D> matrix = occurrence->transform2();
    EXPECT_EQ(matrix->getCell(0, 3), 1);
    EXPECT_EQ(matrix->getCell(1, 3), 2);
    EXPECT_EQ(matrix->getCell(2, 3), 3);
    EXPECT_EQ(matrix->getCell(3, 3), 1);
    EXPECT_EQ(matrix->getCell(0, 0), 1);
    EXPECT_EQ(matrix->getCell(3, 0), 0);
    // Four cells to a row, so row 1, column 3 is at 1 * 4 + 3 = 7.
    EXPECT_EQ(matrix->asArray()[7], 2);
}

TEST(Geometry, CameraGivesFreshCopiesAndVectorsReportFailure) {
    auto viewport = sim::make<sim::SimViewport>();
    viewport->camera_settings.eye = {10, 0, 0};
    viewport->camera_settings.target = {0, 0, 0};
    Ptr<core::Camera> camera = viewport->camera();
    EXPECT_NE(camera, viewport->camera());

    Ptr<core::Vector3D> direction = camera->target()->asVector();
    // subtract changes the vector in place: (0, 0, 0) - (10, 0, 0) is (-10, 0, 0), which
    // normalises to (-1, 0, 0).
    ASSERT_TRUE(direction->subtract(camera->eye()->asVector()));
    ASSERT_TRUE(direction->normalize());
    EXPECT_EQ(direction->asArray(), (std::vector<double>{-1, 0, 0}));

    Ptr<core::Vector3D> zero = camera->eye()->asVector();
    ASSERT_TRUE(zero->subtract(camera->eye()->asVector()));
    // The zero vector has no direction, so normalize reports false although the subtraction before
    // it succeeded.
    EXPECT_FALSE(zero->normalize());

    viewport->camera_settings.vector_operations_fail = true;
    viewport->camera_settings.has_up = false;
    // The camera is fetched again after the settings have changed, so that the vectors below come
    // from one made with the failure switched on.
    camera = viewport->camera();
    Ptr<core::Vector3D> failing = camera->target()->asVector();
    EXPECT_FALSE(failing->subtract(camera->eye()->asVector()));
    EXPECT_FALSE(failing->normalize());
    EXPECT_FALSE(camera->upVector());

    viewport->has_camera = false;
    EXPECT_FALSE(viewport->camera());
}

// Both targets use the Itanium C++ ABI: a virtual member pointer holds 1 + the slot's byte offset,
// and the destructor takes two slots.
TEST(EventHandler, NotifyFollowsTheDestructorAndTheSixteenReservedSlots) {
    auto notify = &core::CommandEventHandler::notify;
    std::uintptr_t raw = 0;
    // A member pointer is larger than one word; only its first word, which holds the slot, is
    // copied. For slot 18 with eight-byte pointers that word is 1 + 18 * 8 = 145, and (145 - 1) /
    // 8 gives 18 again.
    std::memcpy(&raw, &notify, sizeof raw);
    EXPECT_EQ((raw - 1) / sizeof(void*), 2u + 16u);
}
