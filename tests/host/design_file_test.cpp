// Design files: what a good one builds, and the error a bad one gets.
#include "sim/Describe.h"
#include "sim/DesignFile.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "support/small_stack.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace adsk;
using core::Ptr;

namespace {

// Converting the macro to std::string first makes the following + a string concatenation. The
// trailing slash lets each test append a bare file name.
const std::string fixtures = std::string(NIMBREL_SOURCE_DIR) + "/tests/fixtures/designs/";

// Compares the whole description of the loaded application with a stored text, so a change to the
// loader, to the fixture or to what describe prints shows up here. The host API test below reads
// the same fixture: an edit to bracket.json has to suit both.
TEST(DesignFile, BuildsEverythingTheFileDescribes) {
    auto app = sim::make<sim::SimApplication>();
    sim::load_design_file(*app, fixtures + "bracket.json");
    nimbrel_test::expect_golden("host/bracket.txt", sim::describe(*app));
}

/// A design whose components C0 to C(levels - 1) each place the next; with `closed` the last
/// places the first.
std::string chain_design(int levels, bool closed) {
    // The components are written as text, one JSON member per level. The root is always C0, so
    // `levels` must be at least 1; with 0 the root would name a component that isn't there, which
    // the loader refuses as in the UnknownRoot case.
    std::string components;
    for (int level = 0; level < levels; ++level) {
        // The nested conditional picks the successor, and -1 stands for placing nothing. With
        // three levels, C0 gets 1 and C1 gets 2; C2, the last, gets 0 when `closed` and -1
        // otherwise.
        const int next = level + 1 < levels ? level + 1 : closed ? 0 : -1;
        // The comma goes before each member but the first, because JSON allows none after the
        // last.
        components += (level ? ", \"C" : "\"C") + std::to_string(level) + "\": {";
        if (next >= 0) {
            components += "\"occurrences\": [{\"component\": \"C" + std::to_string(next) + "\"}]";
        }
        // A level without a successor has had nothing written since its opening brace, so it
        // becomes the empty object {}, which is a valid component.
        components += "}";
    }
    // For two closed levels the components read "C0": {"occurrences": [{"component": "C1"}]},
    // "C1": {"occurrences": [{"component": "C0"}]}.
    return R"({"documents": [{"products": [{"type": "design", "root": "C0", "components": {)" +
           components + "}}]}]}";
}

// The cycle check walks the placements one level per entry of its own stack, not per call: a
// hundred thousand levels load, and a cycle through all of them is an error, on as little stack
// as the host's main thread has.
TEST(DesignFile, HundredThousandLevelsLoadAndACycleThroughThemIsRefused) {
    constexpr int level_count = 100'000;
    // Both texts are built before the switch to the small stack, so that only loading and what
    // follows from it is measured there.
    const std::string chain = chain_design(level_count, false);
    const std::string cycle = chain_design(level_count, true);
    // The lambda hands its results out through these two locals, and the expectations run after it
    // has returned. If the cycle were accepted, `refusal` would stay empty and the prefix check
    // below would fail.
    size_t components = 0;
    std::string refusal;
    nimbrel_test::run_on_stack_of(nimbrel_test::host_main_thread_stack_bytes, [&] {
        // The handle is local to the lambda, so it's also let go on the small stack. Where it is
        // the last one, taking the hundred thousand levels apart must get by without deep
        // recursion just as loading them must.
        auto app = sim::make<sim::SimApplication>();
        sim::load_design_text(*app, chain, "deep.json");
        // The cast is to a reference, so a product of another class throws std::bad_cast instead
        // of giving a null pointer. The component list leaves out the root, hence 99,999 entries
        // for 100,000 levels.
        components = dynamic_cast<sim::SimDesign&>(*app->documents[0]->products_->items[0])
                         .components.size();
        try {
            // This load goes into the application that already holds the chain. Its component
            // names are the same, C0 to C99999, but they belong to another document and do not
            // clash.
            sim::load_design_text(*app, cycle, "cycle.json");
        } catch (const sim::DesignFileError& error) {
            refusal = error.what();
        }
    });
    EXPECT_EQ(components, size_t(level_count) - 1) << "every component but the root";
    // The place named is the placement that closes the loop, the one in C99999 that leads back to
    // C0. The message then spells out the cycle from C0 on, which is long here, so only its start
    // is compared and a failure prints no more than 200 characters.
    EXPECT_TRUE(refusal.starts_with("cycle.json: /documents/0/products/0/components/C99999/"
                                    "occurrences/0: component \"C0\" places itself (C0 > C1 > "))
        << refusal.substr(0, 200);
}

// Reads the fixture back through the interfaces an add-in uses instead of through the simulator's
// own fields. The expected values are those written in bracket.json.
TEST(DesignFile, TheHostApiSeesTheLoadedDesign) {
    auto app = sim::make<sim::SimApplication>();
    sim::load_design_file(*app, fixtures + "bracket.json");
    Ptr<core::Document> document = app->activeDocument();
    EXPECT_EQ(document->name(), "Bracket v12");
    // Assigning a Ptr of one class to a Ptr of another converts it at run time and gives null if
    // the object is of a different class. The assertion therefore checks the product's class as
    // well as its presence, and stops the test before the null is used.
    Ptr<fusion::Design> design = document->products()->item(0);
    ASSERT_TRUE(design);
    Ptr<fusion::Component> root = design->rootComponent();
    Ptr<fusion::Occurrence> bolt = root->occurrences()->item(0);
    // Comparing the handles compares the objects: a loader that built a separate component for
    // each placement would fail here even if both looked alike.
    EXPECT_EQ(bolt->component(), root->occurrences()->item(1)->component())
        << "both occurrences place the one component";
    // Row and column count from zero, so this is the second row of the last column, the y part of
    // the translation.
    EXPECT_EQ(bolt->transform2()->getCell(1, 3), 2);

    Ptr<core::Appearance> paint = root->bRepBodies()->item(0)->faces()->item(1)->appearance();
    EXPECT_EQ(paint->id(), "paint") << "the id defaults to the key";
    // The lookup returns a general property, and the conversion to ColorProperty yields null if
    // the property has another type.
    Ptr<core::ColorProperty> albedo = paint->appearanceProperties()->itemById("opaque_albedo");
    ASSERT_TRUE(albedo);
    // getColor answers through its reference parameters. They start at 0, so a call that wrote
    // nothing would be caught by the expected 255s. Putting them in a vector gives one comparison
    // that shows all four channels on failure.
    short r = 0, g = 0, b = 0, a = 0;
    albedo->value()->getColor(r, g, b, a);
    EXPECT_EQ((std::vector<short>{r, g, b, a}), (std::vector<short>{255, 128, 0, 255}));
    Ptr<core::Properties> texture = albedo->connectedTexture()->properties();
    // The property is taken by position, so the test depends on the order in which the fixture
    // lists the texture's properties.
    Ptr<core::FilenameProperty> image = texture->item(1);
    EXPECT_EQ(image->value(), "C:/textures/red paint.png");

    Ptr<core::Camera> camera = app->activeViewport()->camera();
    EXPECT_EQ(camera->eye()->x(), 10);
    EXPECT_EQ(app->preferences()->generalPreferences()->defaultModelingOrientation(),
              core::ZUpModelingOrientation);
}

// Covers three forms of `active_document`: an index, the field left out in a file without
// documents, and null.
TEST(DesignFile, ActiveDocumentCanBeChosenOrNone) {
    auto app = sim::make<sim::SimApplication>();
    // The index counts from zero, so 1 picks "B", the second document, and not the first one that
    // a loader ignoring the field might settle on.
    sim::load_design_text(
        *app, R"({"documents": [{"name": "A"}, {"name": "B"}], "active_document": 1})", "two.json");
    EXPECT_EQ(app->activeDocument()->name(), "B");
    // Loading again into the same application adds to its state and doesn't start afresh. The text
    // also shows that a file may hold settings alone.
    sim::load_design_text(*app, R"({"up_axis": 0})", "settings.json");
    EXPECT_EQ(app->activeDocument()->name(), "B")
        << "a file without documents keeps the active one";

    // A new application is needed here, since the first one already has an active document. Null
    // means that none is active, yet the document is still opened, as the count of 1 shows.
    auto none = sim::make<sim::SimApplication>();
    sim::load_design_text(*none, R"({"documents": [{"name": "A"}], "active_document": null})",
                          "none.json");
    EXPECT_FALSE(none->activeDocument());
    EXPECT_EQ(none->documents.size(), 1u);
}

// One refused text and its complete error message. The members point to string literals, which
// live as long as the program, so copying a case is cheap and leaves nothing dangling. `name`
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadFile {
    const char* name;
    const char* text;
    const char* error;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of BadFile. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

TEST(DesignFile, UnitsMeshTolerancesAndAppearanceSourcesAsTheHostGivesThem) {
    auto app = sim::make<sim::SimApplication>();
    // The four designs differ in how they give their unit: an abbreviation together with
    // `distance_units`, an abbreviation alone, neither, and a text that is no abbreviation. The
    // two bodies of the first design cover the ways in which a body or face comes by its
    // appearance.
    sim::load_design_text(*app, R"({
        "appearances": {"steel": {}, "red": {}, "blue": {}},
        "documents": [{"products": [
            {"type": "design", "units": "\"", "distance_units": "inch", "root": "A", "components": {
                "A": {"bodies": [{"material_appearance": "steel", "faces": [
                    {"meshes": [{"tolerance": 0.1}, {"tolerance": 0.01}, {}]},
                    {"appearance": "red", "appearance_source": "override"}]},
                  {"appearance": "blue", "material_appearance": "steel", "faces": [{}]}]}}},
            {"type": "design", "units": "yd", "root": "B", "components": {"B": {}}},
            {"type": "design", "root": "C", "components": {"C": {}}},
            {"type": "design", "units": "inch", "root": "D", "components": {"D": {}}}]}]})",
                          "host.json");
    Ptr<core::Products> products = app->activeDocument()->products();
    // Row i belongs to product i of the text above, so a design added there needs a row at the
    // same position. Without `distance_units` the unit follows from the text: "yd" gives yards,
    // and a design with neither field gets centimetres.
    const struct {
        fusion::DistanceUnits unit;
        const char* text;
    } units[] = {
        {fusion::InchDistanceUnits, "\""},
        {fusion::YardDistanceUnits, "yd"},
        {fusion::CentimeterDistanceUnits, "cm"},
        // A text that is no abbreviation, as older files have, is a unit the add-in
        // does not know, which leaves the scale as it was.
        {static_cast<fusion::DistanceUnits>(fusion::NauticalMileDistanceUnits + 1), "inch"}};
    for (size_t i = 0; i < std::size(units); ++i) {
        Ptr<fusion::Design> design = products->item(i);
        EXPECT_EQ(design->fusionUnitsManager()->distanceDisplayUnits(), units[i].unit);
        EXPECT_EQ(design->unitsManager()->defaultLengthUnits(), units[i].text);
    }

    Ptr<fusion::Design> design = products->item(0);
    Ptr<fusion::BRepBodies> bodies = design->rootComponent()->bRepBodies();
    Ptr<fusion::BRepFaces> faces = bodies->item(0)->faces();
    // Of the tolerances 0.1, 0.01 and none, the smallest one given wins. The finest mesh stands in
    // the middle, so picking the first or the last would fail, and so would treating a missing
    // tolerance as the finest.
    EXPECT_EQ(faces->item(0)->meshManager()->displayMeshes()->bestMesh()->surfaceTolerance(), 0.01);

    // The objects are held as core::Base so that bodies and faces fit one table. Rows one and two
    // show the material's appearance reaching the body and its plain face. Row three is a face
    // with its own appearance. In the last two, the body's "blue" wins over its material's "steel"
    // and passes to its face with the body as source.
    const struct {
        Ptr<core::Base> object;
        const char* appearance;
        core::AppearanceSourceTypes source;
    } appearances[] = {
        {bodies->item(0), "steel", core::MaterialAppearanceSource},
        {faces->item(0), "steel", core::MaterialAppearanceSource},
        {faces->item(1), "red", core::OverrideAppearanceSource},
        {bodies->item(1), "blue", core::BodyAppearanceSource},
        {bodies->item(1)->faces()->item(0), "blue", core::BodyAppearanceSource},
    };
    for (const auto& a : appearances) {
        // The rows share the expectations below, so a failure needs the appearance name to tell
        // them apart. "steel" and "blue" each occur once for a body and once for a face, and the
        // failing branch settles which.
        SCOPED_TRACE(a.appearance);
        // The conversion is null for anything but a face, so it serves as the type test. What
        // falls through to the else branch has to be a body, as each remaining row is.
        if (Ptr<fusion::BRepFace> face = a.object) {
            EXPECT_EQ(face->appearance()->id(), a.appearance);
            EXPECT_EQ(face->appearanceSourceType(), a.source);
        } else {
            Ptr<fusion::BRepBody> body = a.object;
            EXPECT_EQ(body->appearance()->id(), a.appearance);
            EXPECT_EQ(body->appearanceSourceType(), a.source);
        }
    }
}

// As the host gives them: a flat pattern is a product of its own class, derived from Design; a face
// the host has not drawn has no display mesh, and its calculator gives the calculated mesh or none.
TEST(DesignFile, FlatPatternsAndFacesWithoutDisplayMeshes) {
    auto app = sim::make<sim::SimApplication>();
    sim::load_design_text(*app, R"({"documents": [{"products": [
        {"type": "design", "root": "A", "components": {"A": {"bodies": [{"faces": [
            {"calculated_mesh": {"coordinates": [0, 0, 0, 1, 0, 0, 0, 1, 0], "indices": [0, 1, 2]}},
            {}]}]}}},
        {"type": "flat_pattern", "root": "F", "components": {"F": {}}}]}]})",
                          "host.json");
    Ptr<core::Products> products = app->activeDocument()->products();
    // EXPECT_STREQ compares the characters; the names are C strings, and a plain equality would
    // compare their addresses.
    EXPECT_STREQ(products->item(0)->objectType(), fusion::Design::classType());
    // The relation runs one way: a plain design does not convert to a flat pattern, while the flat
    // pattern below converts to both its own class and Design. Code that must tell them apart has
    // to test for the flat pattern and not for Design.
    EXPECT_FALSE(Ptr<fusion::FlatPatternProduct>(products->item(0)));
    EXPECT_STREQ(products->item(1)->objectType(), fusion::FlatPatternProduct::classType());
    EXPECT_TRUE(Ptr<fusion::FlatPatternProduct>(products->item(1)));
    Ptr<fusion::Design> pattern = products->item(1);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->rootComponent()->name(), "F");

    Ptr<fusion::Design> design = products->item(0);
    Ptr<fusion::BRepFaces> faces = design->rootComponent()->bRepBodies()->item(0)->faces();
    Ptr<fusion::MeshManager> drawn_never = faces->item(0)->meshManager();
    // The list of display meshes exists but is empty, and bestMesh answers null. The face's
    // `calculated_mesh` doesn't count as a display mesh; it is reached only through the
    // calculator.
    EXPECT_EQ(drawn_never->displayMeshes()->count(), 0u);
    EXPECT_FALSE(drawn_never->displayMeshes()->bestMesh());
    Ptr<fusion::TriangleMeshCalculator> calculator = drawn_never->createMeshCalculator();
    ASSERT_TRUE(calculator);
    EXPECT_TRUE(calculator->setQuality(fusion::HighQualityTriangleMesh));
    // The result is the mesh given in the text, one triangle over three nodes, whose indices are
    // therefore 0, 1, 2.
    Ptr<fusion::TriangleMesh> calculated = calculator->calculate();
    ASSERT_TRUE(calculated);
    EXPECT_EQ(calculated->nodeIndices(), (std::vector<int>{0, 1, 2}));
    // Even a face with no mesh at all hands out a calculator. It is calculate() that returns null,
    // so that result is the one a caller has to check.
    EXPECT_FALSE(faces->item(1)->meshManager()->createMeshCalculator()->calculate());
}

// Both values are optional in a design file. Where they are left out the host API answers with a
// null point or box, not with one at the origin.
TEST(DesignFile, CentreOfMassAndBodyBoxesAsTheHostGivesThemOrUnknown) {
    auto app = sim::make<sim::SimApplication>();
    sim::load_design_text(*app, R"({"documents": [{"products": [
        {"type": "design", "root": "A", "components": {
            "A": {"center_of_mass": [1, 2, 3],
                  "bodies": [{"bounding_box": [[-1, 0, 0], [1, 2, 0.5]]}, {}]},
            "B": {}}}]}]})",
                          "host.json");
    Ptr<fusion::Design> design = app->activeDocument()->products()->item(0);
    Ptr<fusion::Component> root = design->rootComponent();
    EXPECT_EQ(root->physicalProperties()->centerOfMass()->asArray(),
              (std::vector<double>{1, 2, 3}));
    // The two corners arrive as the smallest and the largest point, in the order the file gives
    // them. The InsideOutBox case below shows that the reverse order is refused.
    Ptr<core::BoundingBox3D> box = root->bRepBodies()->item(0)->boundingBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->minPoint()->asArray(), (std::vector<double>{-1, 0, 0}));
    EXPECT_EQ(box->maxPoint()->asArray(), (std::vector<double>{1, 2, 0.5}));
    EXPECT_FALSE(root->bRepBodies()->item(1)->boundingBox());
    // Nothing places component B, so it can't be reached through the root's occurrences, and the
    // test goes to the simulator's own class instead. That list leaves out the root A, which makes
    // B its entry 0. Its physical properties exist although the centre of mass in them is null.
    auto* sim_design = dynamic_cast<sim::SimDesign*>(design.get());
    EXPECT_FALSE(sim_design->components.at(0)->physicalProperties()->centerOfMass());
}

// Adds nothing to the GoogleTest base class; it gives the cases a suite name and GetParam() its
// type.
class BadDesignFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadDesignFile, NamesTheFileAndThePlace) {
    auto app = sim::make<sim::SimApplication>();
    // A document is opened beforehand so that the checks at the end have a state to compare with:
    // it must still be the only document and the active one.
    app->add_document("Open before");
    try {
        sim::load_design_text(*app, GetParam().text, "bad.json");
        // FAIL records the failure and returns from the test; it throws nothing, so the handler
        // below doesn't see it. An exception of another type passes the handler by, and GoogleTest
        // reports it as a failure.
        FAIL() << "no error";
    } catch (const sim::DesignFileError& error) {
        // The message is compared in full, including the name passed to the loader. One side has
        // to be a std::string, or two pointers would be compared.
        EXPECT_EQ(std::string(error.what()), GetParam().error);
    }
    // This matters most for cases such as ActiveOutOfRange, where the document itself is well
    // formed and only a later field is wrong: it must not have been added by the time the error is
    // found.
    EXPECT_EQ(app->documents.size(), 1u) << "a bad file changes nothing";
    EXPECT_EQ(app->activeDocument()->name(), "Open before");
}

// A design with one component "Base", into which each case splices its own text.
#define DESIGN(components)                                                                         \
    R"({"documents": [{"products": [{"type": "design", "root": "Base", "components": )" components \
    R"(}]}]})"

// DESIGN joins adjacent literals, so its argument must be a literal too; commas inside a raw
// string don't split macro arguments. Paths count from zero and lead to the value at fault. 1e400
// exceeds a double and fails in the JSON parser, while 1e39 fits a double but not a 32-bit float,
// so it fails later with a path. In ShortTransform Base also places itself, yet the transform is
// reported, so shapes are checked before cycles. In PlacesItself the loop is named from Arm, and
// Base's placement closes it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDesignFile,
    ::testing::Values(
        BadFile{"BadJson", "{\"documents\": [}",
                "bad.json: bad JSON: parse error at line 1, column 16: syntax error while "
                "parsing value - unexpected '}'; expected '[', '{', or a literal"},
        BadFile{"NumberBeyondDouble", "[1e400]",
                "bad.json: bad JSON: number overflow parsing '1e400'"},
        BadFile{"UnknownComponent", DESIGN(R"({"Base": {"occurrences": [{"component": "Nut"}]}})"),
                "bad.json: /documents/0/products/0/components/Base/occurrences/0/component: "
                "unknown component \"Nut\""},
        BadFile{
            "UnknownRoot",
            R"({"documents": [{"products": [{"type": "design", "root": "Top", "components": {}}]}]})",
            "bad.json: /documents/0/products/0/root: unknown component \"Top\""},
        BadFile{"WrongType", DESIGN(R"({"Base": {"bodies": [{"visible": "yes"}]}})"),
                "bad.json: /documents/0/products/0/components/Base/bodies/0/visible: expected "
                "true or false, found string"},
        BadFile{
            "IndexNotInteger",
            DESIGN(R"({"Base": {"bodies": [{"faces": [{"meshes": [{"indices": [0, 1.5]}]}]}]}})"),
            "bad.json: /documents/0/products/0/components/Base/bodies/0/faces/0/meshes/0/"
            "indices/1: expected an integer, found 1.5"},
        BadFile{"WholeNumberWithPoint", R"({"up_axis": 1.0})",
                "bad.json: /up_axis: expected an integer, found 1.0 (an integer is written without "
                "a decimal point or exponent)"},
        BadFile{"IntegerAsText", R"({"up_axis": "1"})",
                "bad.json: /up_axis: expected an integer, found string"},
        BadFile{
            "CoordinateTooLarge",
            DESIGN(R"({"Base": {"bodies": [{"faces": [{"meshes": [{"coordinates": [1e39]}]}]}]}})"),
            "bad.json: /documents/0/products/0/components/Base/bodies/0/faces/0/meshes/0/"
            "coordinates/0: the number is out of range for a 32-bit float"},
        BadFile{"UnknownAppearance", DESIGN(R"({"Base": {"bodies": [{"appearance": "gold"}]}})"),
                "bad.json: /documents/0/products/0/components/Base/bodies/0/appearance: unknown "
                "appearance \"gold\""},
        BadFile{"MisspeltField", DESIGN(R"({"Base": {"bodies": [{"visble": false}]}})"),
                "bad.json: /documents/0/products/0/components/Base/bodies/0/visble: unknown field"},
        BadFile{"FieldTwice", DESIGN(R"({"Base": {}, "Base": {"measures": [1, 2]}})"),
                "bad.json: /documents/0/products/0/components/Base: the field is given twice"},
        BadFile{"PlacesItself", DESIGN(R"({"Base": {"occurrences": [{"component": "Arm"}]},
                           "Arm": {"occurrences": [{"component": "Base"}]}})"),
                "bad.json: /documents/0/products/0/components/Base/occurrences/0: component "
                "\"Arm\" places itself (Arm > Base > Arm)"},
        BadFile{
            "ShortTransform",
            DESIGN(
                R"({"Base": {"occurrences": [{"component": "Base", "transform": [[1, 0, 0, 0]]}]}})"),
            "bad.json: /documents/0/products/0/components/Base/occurrences/0/transform: "
            "expected four rows of four numbers"},
        BadFile{
            "ColourOutOfRange",
            R"({"appearances": {"red": {"properties": [{"id": "c", "type": "color", "rgba": [256, 0, 0, 255]}]}}})",
            "bad.json: /appearances/red/properties/0/rgba/0: expected an integer from 0 to 255"},
        BadFile{"UnknownPropertyType",
                R"({"appearances": {"red": {"properties": [{"id": "c", "type": "colour"}]}}})",
                "bad.json: /appearances/red/properties/0/type: unknown property type \"colour\" "
                "(expected color, float, integer, string or boolean)"},
        BadFile{"ActiveOutOfRange", R"({"documents": [{}], "active_document": 1})",
                "bad.json: /active_document: expected an integer from 0 to 0"},
        BadFile{"ActiveWithoutDocuments", R"({"active_document": 0})",
                "bad.json: /active_document: the file has no document to make active"},
        BadFile{"UnknownDistanceUnit",
                R"({"documents": [{"products": [{"type": "design", "distance_units": "furlong",
                    "root": "A", "components": {"A": {}}}]}]})",
                "bad.json: /documents/0/products/0/distance_units: unknown distance unit "
                "\"furlong\" (expected millimeter, centimeter, meter, inch, foot, yard, micron, "
                "hectometer, mile, mil, nautical_mile)"},
        BadFile{"SourceWithoutAppearance",
                DESIGN(R"({"Base": {"bodies": [{"faces": [{"appearance_source": "override"}]}]}})"),
                "bad.json: /documents/0/products/0/components/Base/bodies/0/faces/0/"
                "appearance_source: only an appearance given in \"appearance\" has a source"},
        BadFile{"ToleranceNotPositive",
                DESIGN(R"({"Base": {"bodies": [{"faces": [{"meshes": [{"tolerance": 0}]}]}]}})"),
                "bad.json: /documents/0/products/0/components/Base/bodies/0/faces/0/meshes/0/"
                "tolerance: expected a positive number of centimetres"},
        BadFile{"ShortCenterOfMass", DESIGN(R"({"Base": {"center_of_mass": [1, 2]}})"),
                "bad.json: /documents/0/products/0/components/Base/center_of_mass: expected "
                "three numbers"},
        BadFile{"OneCornerBox", DESIGN(R"({"Base": {"bodies": [{"bounding_box": [[0, 0, 0]]}]}})"),
                "bad.json: /documents/0/products/0/components/Base/bodies/0/bounding_box: "
                "expected the smallest and the largest corner"},
        BadFile{"InsideOutBox",
                DESIGN(R"({"Base": {"bodies": [{"bounding_box": [[0, 2, 0], [1, 1, 1]]}]}})"),
                "bad.json: /documents/0/products/0/components/Base/bodies/0/bounding_box: the "
                "first corner must not lie beyond the second"},
        BadFile{"NotAnObject", "[1, 2]", "bad.json: /: expected an object, found array"},
        BadFile{"UnknownProduct", R"({"documents": [{"products": [{"type": "sketch"}]}]})",
                "bad.json: /documents/0/products/0/type: unknown product type \"sketch\" "
                "(expected design, flat_pattern or drawing)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesignFile, AFileThatCannotBeReadIsNamed) {
    nimbrel_test::ScratchDir scratch;
    // Only the path is formed and no file is created, which is what makes the load fail.
    auto missing = scratch.path() / "missing.json";
    auto app = sim::make<sim::SimApplication>();
    try {
        sim::load_design_file(*app, missing);
        FAIL() << "no error";
    } catch (const sim::DesignFileError& error) {
        // load_design_file puts the path in front of the message, where load_design_text puts the
        // name it is given.
        EXPECT_EQ(std::string(error.what()), missing.string() + ": cannot read the file");
    }

    auto bad = scratch.path() / "bad.json";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the load below opens it; a named stream could still hold the text in its
    // buffer.
    std::ofstream(bad) << "{\n  \"documents\": nope\n}\n";
    try {
        sim::load_design_file(*app, bad);
        FAIL() << "no error";
    } catch (const sim::DesignFileError& error) {
        std::string message = error.what();
        EXPECT_EQ(message.rfind(bad.string() + ": bad JSON: parse error at line 2, column 17", 0),
                  0u)
            << message;
    }
}

} // namespace
