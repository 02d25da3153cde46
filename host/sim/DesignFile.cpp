// Design files read into the in-memory host: every field checked, errors naming file and place.
#include "sim/DesignFile.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace adsk::sim {
namespace {

using core::Ptr;
using nlohmann::json;

// Turns the JSON text of a design file into documents, a camera and an up axis for the in-memory
// application. The text is first scanned for repeated keys, then parsed, and the resulting tree is
// walked by one read method per kind of object. Appearances are read before documents, because
// bodies, faces and occurrences refer to them by key. Each method is handed the place of its value
// as a JSON Pointer, extended with child() on the way down, so that fail() can name it. Results
// stay in local variables until the whole file has passed, so a file found bad leaves the
// application as it was.
std::string child(const std::string& place, const std::string& key) {
    std::string escaped;
    for (char c : key) {
        // The escapes of JSON Pointer: the key "a/b" becomes "a~1b". The tilde needs one too, or a
        // key that is really "a~1b" would read the same.
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return place + "/" + escaped;
}

std::string child(const std::string& place, size_t index) {
    return place + "/" + std::to_string(index);
}

std::string in_quotes(const std::string& text) {
    // dump() adds the quotes and escapes control characters, so an odd name cannot break the
    // message's line. It throws on bad UTF-8, which the texts passed here cannot contain, as the
    // parser has already accepted them.
    return json(text).dump();
}

// Rejects a key given twice in one object, which the parser would otherwise drop silently. A pass
// of its own over the text: the parser's callback form scans the enclosing object at the end of
// every object, which makes a design with many components take quadratic time. Malformed JSON
// stops it quietly, for the parser proper to report.
class DuplicateKeyCheck final : public nlohmann::json_sax<json> {
public:
    explicit DuplicateKeyCheck(const std::string& source) : source_(source) {}

    // All value callbacks do the same, since the value itself does not matter here: they keep the
    // array index up to date and return true, which tells the parser to go on.
    bool null() override { return enter_value(); }
    bool boolean(bool) override { return enter_value(); }
    bool number_integer(number_integer_t) override { return enter_value(); }
    bool number_unsigned(number_unsigned_t) override { return enter_value(); }
    bool number_float(number_float_t, const string_t&) override { return enter_value(); }
    bool string(string_t&) override { return enter_value(); }
    bool binary(binary_t&) override { return enter_value(); }
    bool start_object(std::size_t) override { return enter_level(true); }
    bool start_array(std::size_t) override { return enter_level(false); }
    bool end_object() override { return leave_level(); }
    bool end_array() override { return leave_level(); }
    // The parser reports keys only inside an object, so there is a level to look at. The key is
    // stored before the insertion is tested because place() reads it for the message: in {"a":
    // {"b": 1, "b": 2}} the place is "/a/b".
    bool key(string_t& key) override {
        Level& level = levels_.back();
        level.key = key;
        if (!level.keys.insert(level.key).second) {
            throw DesignFileError(source_ + ": " + place() + ": the field is given twice");
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // An object or array that has been opened and not yet closed. key is the name of the member
    // being read, or its index as text; keys is filled only for objects, next_index counts only in
    // arrays.
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key;
        size_t next_index;
    };

    // In an array the value's index becomes the current key: the third value sets key to "2" and
    // next_index to 3. In an object key() has already named the member, and at the top level there
    // is nothing to note.
    bool enter_value() {
        if (!levels_.empty() && !levels_.back().object) {
            levels_.back().key = std::to_string(levels_.back().next_index++);
        }
        return true;
    }

    bool enter_level(bool object) {
        // The object or array is itself a value of the level around it, so it has to be counted
        // there before its own level is pushed.
        enter_value();
        levels_.push_back({object, {}, "", 0});
        return true;
    }

    bool leave_level() {
        levels_.pop_back();
        return true;
    }

    std::string place() const {
        std::string path;
        for (const Level& level : levels_) {
            // Only the keys of objects need escaping; an index is plain digits.
            path = level.object ? child(path, level.key) : path + "/" + level.key;
        }
        return path;
    }

    const std::string& source_;
    std::vector<Level> levels_;
};

class Loader {
public:
    // Keeps references only, so the application and the source name must outlive the loader. One
    // loader reads one file, as appearances_ is not emptied between loads.
    Loader(SimApplication& application, const std::string& source)
        : application_(application), source_(source) {}

    void load(const std::string& text) {
        json root;
        try {
            DuplicateKeyCheck duplicate_keys(source_);
            json::sax_parse(text, &duplicate_keys);
            root = json::parse(text);
        } catch (const json::exception& error) {
            // Parsing also raises out_of_range, for a number beyond a double.
            std::string message = error.what();
            // The library's own prefix ("[json.exception.parse_error.101] ") says nothing to a
            // user.
            if (auto end = message.find("] ");
                message.rfind("[json.", 0) == 0 && end != message.npos) {
                // Removes everything up to and including the bracket and the space after it, so
                // the message begins with the library's own words.
                message.erase(0, end + 2);
            }
            throw DesignFileError(source_ + ": bad JSON: " + message);
        }
        // The root has the empty place, which fail() shows as "/". A root that is not an object is
        // refused here too, so the lookups below can rely on one.
        fields(root, "", {"documents", "active_document", "appearances", "camera", "up_axis"});

        if (const json* appearances = optional(root, "appearances")) {
            read_appearances(*appearances, "/appearances");
        }

        // Starts from the settings in use, so a camera that gives only "eye" moves the eye and
        // keeps the rest. Without a viewport the defaults serve as the start, and the file's
        // camera is still checked although nothing will take it.
        CameraSettings camera =
            application_.viewport_ ? application_.viewport_->camera_settings : CameraSettings();
        if (const json* value = optional(root, "camera")) {
            read_camera(*value, "/camera", camera);
        }

        // Stays empty when the file names no axis, and the application then keeps the one it has.
        std::optional<core::DefaultModelingOrientations> up_axis;
        if (const json* value = optional(root, "up_axis")) {
            up_axis =
                static_cast<core::DefaultModelingOrientations>(integer(*value, "/up_axis", 0, 1));
        }

        // Collected here in file order and later appended behind the documents the application
        // already holds.
        std::vector<Ptr<SimDocument>> documents;
        if (const json* value = optional(root, "documents")) {
            array(*value, "/documents");
            for (size_t i = 0; i < value->size(); ++i) {
                documents.push_back(read_document((*value)[i], child("/documents", i)));
            }
        }

        // Three outcomes are kept apart: an empty optional leaves the application's active
        // document alone, one that holds null clears it, and one that holds a document activates
        // that document. A file with documents but no "active_document" activates its first.
        std::optional<Ptr<SimDocument>> active;
        if (!documents.empty()) {
            active = documents.front();
        }
        if (const json* value = optional(root, "active_document")) {
            if (value->is_null()) {
                // Stores a null Ptr in the optional instead of emptying it, so the assignment at
                // the end still takes place.
                active = nullptr;
            } else if (documents.empty()) {
                fail("/active_document", "the file has no document to make active");
            } else {
                // The index counts the documents of this file, not those already in the
                // application: with three documents, 0 to 2 are accepted. The test for an empty
                // list above keeps the upper limit from being -1.
                active = documents[integer(*value, "/active_document", 0,
                                           static_cast<long long>(documents.size()) - 1)];
            }
        }

        // Nothing reaches the application before the whole file has been read.
        application_.documents.insert(application_.documents.end(), documents.begin(),
                                      documents.end());
        // Tests whether the optional holds something, not whether the document in it is null.
        if (active) {
            application_.active_document_ = *active;
        }
        if (application_.viewport_) {
            application_.viewport_->camera_settings = camera;
        }
        if (up_axis && application_.preferences_ && application_.preferences_->general_) {
            application_.preferences_->general_->up_axis = *up_axis;
        }
    }

private:
    // Builds messages such as "part.json: /up_axis: expected an integer from 0 to 1". As it never
    // returns, functions that end in a call to it need no return statement after it.
    [[noreturn]] void fail(const std::string& place, const std::string& problem) const {
        throw DesignFileError(source_ + ": " + (place.empty() ? "/" : place) + ": " + problem);
    }

    const json& object(const json& value, const std::string& place) const {
        if (!value.is_object()) {
            fail(place, "expected an object, found " + std::string(value.type_name()));
        }
        return value;
    }

    // Returns the value it was given, so that a caller can check the kind and go on to the size in
    // one condition.
    const json& array(const json& value, const std::string& place) const {
        if (!value.is_array()) {
            fail(place, "expected an array, found " + std::string(value.type_name()));
        }
        return value;
    }

    /// An object whose keys are all among allowed.
    void fields(const json& value, const std::string& place,
                std::initializer_list<const char*> allowed) const {
        // Anything but an object is refused first, so callers can look up fields right after this
        // call. Naming each allowed key means that a misspelt optional field is reported and not
        // silently skipped.
        object(value, place);
        for (const auto& [key, item] : value.items()) {
            bool known = false;
            for (const char* name : allowed) {
                known = known || key == name;
            }
            if (!known) {
                fail(child(place, key), "unknown field");
            }
        }
    }

    // Null only when the key is absent. A JSON null counts as present and comes back as a value,
    // which is how "active_document": null differs from no such field. The pointer leads into the
    // parsed tree and is good as long as that tree is.
    static const json* optional(const json& value, const char* key) {
        auto it = value.find(key);
        return it == value.end() ? nullptr : &*it;
    }

    const json& required(const json& value, const std::string& place, const char* key) const {
        const json* found = optional(value, key);
        if (!found) {
            // The error names the place of the owner, as a missing field has no place of its own.
            fail(place, std::string("the field \"") + key + "\" is missing");
        }
        return *found;
    }

    std::string text(const json& value, const std::string& place) const {
        if (!value.is_string()) {
            fail(place, "expected a text, found " + std::string(value.type_name()));
        }
        return value.get<std::string>();
    }

    // Nothing is converted: 0, 1 and "true" are all refused.
    bool flag(const json& value, const std::string& place) const {
        if (!value.is_boolean()) {
            fail(place, "expected true or false, found " + std::string(value.type_name()));
        }
        return value.get<bool>();
    }

    // Accepts whole numbers as well as decimals. Whole numbers beyond 2^53 may be rounded to the
    // nearest double.
    double number(const json& value, const std::string& place) const {
        if (!value.is_number()) {
            fail(place, "expected a number, found " + std::string(value.type_name()));
        }
        return value.get<double>();
    }

    float single(const json& value, const std::string& place) const {
        double v = number(value, place);
        // FLT_MAX is about 3.4e38, so 1e39 is refused; converting it to float would be undefined
        // behaviour. The negated comparison refuses a NaN as well, for which every comparison is
        // false.
        if (!(std::fabs(v) <= FLT_MAX)) {
            fail(place, "the number is out of range for a 32-bit float");
        }
        return static_cast<float>(v);
    }

    long long integer(const json& value, const std::string& place, long long lowest,
                      long long highest) const {
        // The parser decides by the way a number is written: 3.0 and 3e0 are floats to it although
        // their value is whole. These get the hint about how to write an integer, 2.5 does not.
        if (value.is_number_float()) {
            // The type's name alone ("number") reads as if a number were fine.
            const double v = value.get<double>();
            fail(place, "expected an integer, found " + value.dump() +
                            (v == std::trunc(v)
                                 ? " (an integer is written without a decimal point or exponent)"
                                 : ""));
        }
        if (!value.is_number_integer()) {
            fail(place, "expected an integer, found " + std::string(value.type_name()));
        }
        bool in_range;
        // The parser keeps integers without a minus sign as unsigned, and they may be too big for
        // a long long. The upper limit is therefore tested first and as unsigned:
        // 18446744073709551615 against a limit of 255 fails there, before the cast in the last
        // test could turn it into -1.
        if (value.is_number_unsigned()) {
            auto v = value.get<unsigned long long>();
            in_range = highest >= 0 && v <= static_cast<unsigned long long>(highest) &&
                       static_cast<long long>(v) >= lowest;
        } else {
            auto v = value.get<long long>();
            in_range = v >= lowest && v <= highest;
        }
        if (!in_range) {
            fail(place, "expected an integer from " + std::to_string(lowest) + " to " +
                            std::to_string(highest));
        }
        // Exact, because the value has just been found to lie between two long long limits.
        return value.get<long long>();
    }

    Triple triple(const json& value, const std::string& place) const {
        // array() throws for any other kind of value, so only the number of elements can make this
        // condition true. The same form is used wherever a fixed length is needed.
        if (!array(value, place).is_array() || value.size() != 3) {
            fail(place, "expected three numbers");
        }
        return {number(value[0], child(place, 0)), number(value[1], child(place, 1)),
                number(value[2], child(place, 2))};
    }

    /// The smallest and the largest corner.
    std::pair<Triple, Triple> bounding_box(const json& value, const std::string& place) const {
        if (!array(value, place).is_array() || value.size() != 2) {
            fail(place, "expected the smallest and the largest corner");
        }
        std::pair<Triple, Triple> box{triple(value[0], child(place, 0)),
                                      triple(value[1], child(place, 1))};
        for (size_t axis = 0; axis < 3; ++axis) {
            // Compared axis by axis, and equal values pass, so a flat box from [0, 0, 0] to [5, 5,
            // 0] is accepted.
            if (!(box.first[axis] <= box.second[axis])) {
                fail(place, "the first corner must not lie beyond the second");
            }
        }
        return box;
    }

    std::vector<float> singles(const json& value, const std::string& place) const {
        array(value, place);
        std::vector<float> out;
        out.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            // Every element has a place of its own, so an error in a long array points to the
            // exact index.
            out.push_back(single(value[i], child(place, i)));
        }
        return out;
    }

    std::vector<int> indices(const json& value, const std::string& place) const {
        array(value, place);
        std::vector<int> out;
        out.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            // The limits are those of int, so the cast loses nothing. Negative indices pass, and
            // the number of nodes plays no part here.
            out.push_back(static_cast<int>(integer(value[i], child(place, i), INT_MIN, INT_MAX)));
        }
        return out;
    }

    Ptr<SimAppearance> appearance_ref(const json& owner, const std::string& place,
                                      const char* field = "appearance") const {
        const json* value = optional(owner, field);
        // A missing field and an explicit null mean the same: no appearance.
        if (!value || value->is_null()) {
            return nullptr;
        }
        std::string key = text(*value, child(place, field));
        // Looks up the key used in the file's "appearances", not the appearance's id, which may
        // differ. Everything that names one key shares one appearance object.
        auto it = appearances_.find(key);
        if (it == appearances_.end()) {
            fail(child(place, field), "unknown appearance " + in_quotes(key));
        }
        return it->second;
    }

    /// How an appearance assigned to a face or body is held: as its own ("face" or "body"), or as
    /// an override.
    core::AppearanceSourceTypes own_source(const json& owner, const std::string& place,
                                           const Ptr<SimAppearance>& assigned, const char* own,
                                           core::AppearanceSourceTypes own_type) const {
        const json* value = optional(owner, "appearance_source");
        // Without the field an appearance counts as the owner's own: own_type is the body source
        // for a body and the face source for a face. This is returned even when no appearance is
        // assigned.
        if (!value) {
            return own_type;
        }
        std::string at = child(place, "appearance_source");
        std::string source = text(*value, at);
        // Tested before the source's value, so a source without an appearance is refused whatever
        // it says.
        if (!assigned) {
            fail(at, "only an appearance given in \"appearance\" has a source");
        }
        if (source == own) {
            return own_type;
        }
        if (source == "override") {
            return core::OverrideAppearanceSource;
        }
        fail(at, "unknown appearance source " + in_quotes(source) + " (expected " + own +
                     " or override)");
    }

    void read_appearances(const json& value, const std::string& place) {
        object(value, place);
        for (const auto& [key, item] : value.items()) {
            std::string at = child(place, key);
            fields(item, at, {"id", "name", "properties"});
            const json* id = optional(item, "id");
            const json* name = optional(item, "name");
            // The defaults build on each other: the id falls back to the key and the name to the
            // id. The key "red" alone gives the id and name "red"; with the id "r1" both become
            // "r1", while the rest of the file still refers to "red".
            std::string id_text = id ? text(*id, child(at, "id")) : key;
            auto appearance =
                make<SimAppearance>(id_text, name ? text(*name, child(at, "name")) : id_text);
            if (const json* properties = optional(item, "properties")) {
                array(*properties, child(at, "properties"));
                for (size_t i = 0; i < properties->size(); ++i) {
                    read_property((*properties)[i], child(child(at, "properties"), i),
                                  *appearance->properties_);
                }
            }
            // Cannot replace an earlier entry, since a key given twice has already been refused.
            appearances_[key] = appearance;
        }
    }

    void read_property(const json& value, const std::string& place, SimProperties& properties) {
        object(value, place);
        std::string id = text(required(value, place, "id"), child(place, "id"));
        // Read before the fields are checked, because the type decides which fields are allowed.
        // This is also why object() is called separately above: required() needs an object to look
        // into.
        std::string type = text(required(value, place, "type"), child(place, "type"));
        if (type == "color") {
            fields(value, place, {"id", "type", "rgba", "texture"});
            auto property = properties.add<SimColorProperty>(id);
            // Without "rgba" the colour property is still added, and its value_ stays as add()
            // left it.
            if (const json* rgba = optional(value, "rgba")) {
                std::string at = child(place, "rgba");
                if (!array(*rgba, at).is_array() || rgba->size() != 4) {
                    fail(at, "expected four integers");
                }
                short c[4];
                for (size_t i = 0; i < 4; ++i) {
                    // The limits 0 to 255 fit a short, so the cast keeps the value.
                    c[i] = static_cast<short>(integer((*rgba)[i], child(at, i), 0, 255));
                }
                property->value_ = make<SimColor>(c[0], c[1], c[2], c[3]);
            }
            if (const json* texture = optional(value, "texture")) {
                property->connect_image(text(*texture, child(place, "texture")));
            }
            return;
        }
        // Comes before the check of the fields, so a wrong type is reported as such and not as a
        // missing "value" or an unknown field.
        if (type != "float" && type != "integer" && type != "string" && type != "boolean") {
            fail(child(place, "type"), "unknown property type " + in_quotes(type) +
                                           " (expected color, float, integer, string or boolean)");
        }
        fields(value, place, {"id", "type", "value"});
        const json& v = required(value, place, "value");
        std::string at = child(place, "value");
        if (type == "float") {
            properties.add<SimFloatProperty>(id, number(v, at));
        } else if (type == "integer") {
            properties.add<SimIntegerProperty>(id,
                                               static_cast<int>(integer(v, at, INT_MIN, INT_MAX)));
        } else if (type == "string") {
            properties.add<SimStringProperty>(id, text(v, at));
        } else {
            // Only "boolean" can be left here, as the test above has refused everything else.
            properties.add<SimBooleanProperty>(id, flag(v, at));
        }
    }

    // Overwrites only what the file gives. camera is a copy held by load(), so an error halfway
    // through does not reach the viewport.
    void read_camera(const json& value, const std::string& place, CameraSettings& camera) const {
        fields(value, place, {"type", "eye", "target", "up", "perspective_angle"});
        if (const json* type = optional(value, "type")) {
            // The range is checked before the cast, so no number other than 0, 1 or 2 becomes a
            // camera type.
            camera.type =
                static_cast<core::CameraTypes>(integer(*type, child(place, "type"), 0, 2));
        }
        if (const json* eye = optional(value, "eye")) {
            camera.eye = triple(*eye, child(place, "eye"));
        }
        if (const json* target = optional(value, "target")) {
            camera.target = triple(*target, child(place, "target"));
        }
        if (const json* up = optional(value, "up")) {
            camera.up = triple(*up, child(place, "up"));
        }
        if (const json* angle = optional(value, "perspective_angle")) {
            camera.perspective_angle = number(*angle, child(place, "perspective_angle"));
        }
    }

    // In the order of fusion::DistanceUnits, whose values run from 0 without a gap, so a name's
    // position is its unit's value: "inch" at position 3 is InchDistanceUnits. A unit added to one
    // must be added at the same position in the other.
    static constexpr const char* unit_names[] = {
        "millimeter", "centimeter", "meter", "inch", "foot",         "yard",
        "micron",     "hectometer", "mile",  "mil",  "nautical_mile"};

    fusion::DistanceUnits unit_named(const json& value, const std::string& place) const {
        std::string name = text(value, place);
        for (size_t i = 0; i < std::size(unit_names); ++i) {
            if (name == unit_names[i]) {
                return static_cast<fusion::DistanceUnits>(i);
            }
        }
        // The list in the message is made from the table itself, so it always agrees with what is
        // accepted.
        std::string known;
        for (const char* unit : unit_names) {
            known += std::string(known.empty() ? "" : ", ") + unit;
        }
        fail(place, "unknown distance unit " + in_quotes(name) + " (expected " + known + ")");
    }

    // Without "distance_units" the display text names the unit, as the host's abbreviations do.
    // Files written before the unit was an enumeration may carry any text; such a text still loads
    // as a unit the add-in does not know, so that those files keep exporting as they always did.
    static fusion::DistanceUnits unit_abbreviated(const std::string& abbreviation) {
        // Tries the units in the order of their values and takes the first whose abbreviation
        // equals the text exactly.
        for (size_t i = 0; i < std::size(unit_names); ++i) {
            auto unit = static_cast<fusion::DistanceUnits>(i);
            if (abbreviation == unit_abbreviation(unit)) {
                return unit;
            }
        }
        // The table has 11 names, so this is 11, one past NauticalMileDistanceUnits, and matches
        // no enumerator. The enumeration can still hold it: its largest value, 10, takes four
        // bits, which reach up to 15.
        return static_cast<fusion::DistanceUnits>(std::size(unit_names));
    }

    Ptr<SimDocument> read_document(const json& value, const std::string& place) const {
        fields(value, place, {"name", "products"});
        const json* name = optional(value, "name");
        // A document without a name gets an empty one. It belongs to no application yet; load()
        // adds it once the whole file has been read.
        auto document = make<SimDocument>(name ? text(*name, child(place, "name")) : "");
        if (const json* products = optional(value, "products")) {
            array(*products, child(place, "products"));
            for (size_t i = 0; i < products->size(); ++i) {
                read_product((*products)[i], child(child(place, "products"), i), *document);
            }
        }
        return document;
    }

    void read_product(const json& value, const std::string& place, SimDocument& document) const {
        object(value, place);
        std::string type = text(required(value, place, "type"), child(place, "type"));
        if (type == "drawing") {
            // A drawing may have no other field, so "units" or "components" beside it is reported
            // as unknown.
            fields(value, place, {"type"});
            document.add_drawing();
            return;
        }
        if (type != "design" && type != "flat_pattern") {
            fail(child(place, "type"), "unknown product type " + in_quotes(type) +
                                           " (expected design, flat_pattern or drawing)");
        }
        fields(value, place, {"type", "units", "distance_units", "root", "components"});
        std::string root = text(required(value, place, "root"), child(place, "root"));
        const json& components = required(value, place, "components");
        std::string at = child(place, "components");
        object(components, at);
        // The root must be one of the listed components, because the loop below ties design->root_
        // to the entry of that name. Without such an entry the design's root would never be
        // filled.
        if (!components.contains(root)) {
            fail(child(place, "root"), "unknown component " + in_quotes(root));
        }

        const json* units = optional(value, "units");
        const json* distance_units = optional(value, "distance_units");
        std::string display_text = units ? text(*units, child(place, "units")) : "";
        // "distance_units" decides whenever it is given. Otherwise the display text is looked up
        // among the abbreviations, and with neither field the design is in centimetres.
        fusion::DistanceUnits unit = fusion::CentimeterDistanceUnits;
        if (distance_units) {
            unit = unit_named(*distance_units, child(place, "distance_units"));
        } else if (units) {
            unit = unit_abbreviated(display_text);
        }
        auto design = type == "design" ? document.add_design(unit, root)
                                       : document.add_flat_pattern(unit, root);
        // Applies even when "distance_units" names a different unit: the text is then shown as
        // given while the enumerated unit stays as chosen above.
        if (units) {
            design->units_manager_->units_ = display_text;
        }
        std::map<std::string, Ptr<SimComponent>> by_name;
        // Every component is created before any is read, since an occurrence may name one that
        // comes later. The root already exists in the design and is only entered under its name.
        for (const auto& [name, item] : components.items()) {
            by_name[name] = name == root ? design->root_ : design->add_component(name);
        }
        // Occurrences hold their components, so a placement loop read before the error would
        // keep the whole design alive; a failed read drops every placement.
        struct DropPlacementsOnError {
            ~DropPlacementsOnError() {
                if (!done) {
                    for (const auto& [name, component] : by_name) {
                        component->occurrences_->items.clear();
                    }
                }
            }
            // The guard is declared after the map and so is destroyed before it; the reference is
            // still good when the destructor runs.
            const std::map<std::string, Ptr<SimComponent>>& by_name;
            bool done = false;
        } guard{by_name};
        for (const auto& [name, item] : components.items()) {
            read_component(item, child(at, name), *by_name[name], by_name);
        }
        // Has to wait until every component has its occurrences: a loop may be closed by the last
        // one read. done is set only afterwards, so the exception for a loop also makes the guard
        // drop the placements.
        check_acyclic(by_name, at);
        guard.done = true;
    }

    void read_component(const json& value, const std::string& place, SimComponent& component,
                        const std::map<std::string, Ptr<SimComponent>>& by_name) const {
        fields(value, place, {"measures", "center_of_mass", "bodies", "occurrences"});
        // Area comes first, in square centimetres, then volume in cubic centimetres. Each optional
        // field of a component that is absent leaves the value the new component started with.
        if (const json* measures = optional(value, "measures")) {
            std::string at = child(place, "measures");
            if (!array(*measures, at).is_array() || measures->size() != 2) {
                fail(at, "expected two numbers");
            }
            component.physical_properties_->area_ = number((*measures)[0], child(at, 0));
            component.physical_properties_->volume_ = number((*measures)[1], child(at, 1));
        }
        if (const json* center = optional(value, "center_of_mass")) {
            component.physical_properties_->center_of_mass_ =
                triple(*center, child(place, "center_of_mass"));
        }
        if (const json* bodies = optional(value, "bodies")) {
            std::string at = child(place, "bodies");
            array(*bodies, at);
            for (size_t i = 0; i < bodies->size(); ++i) {
                read_body((*bodies)[i], child(at, i), component);
            }
        }
        if (const json* occurrences = optional(value, "occurrences")) {
            std::string at = child(place, "occurrences");
            array(*occurrences, at);
            for (size_t i = 0; i < occurrences->size(); ++i) {
                read_occurrence((*occurrences)[i], child(at, i), component, by_name);
            }
        }
    }

    void read_occurrence(const json& value, const std::string& place, SimComponent& parent,
                         const std::map<std::string, Ptr<SimComponent>>& by_name) const {
        fields(value, place, {"component", "visible", "appearance", "transform"});
        std::string name = text(required(value, place, "component"), child(place, "component"));
        auto it = by_name.find(name);
        if (it == by_name.end()) {
            fail(child(place, "component"), "unknown component " + in_quotes(name));
        }
        // by_name has one object per component, so all occurrences that name a component place the
        // same object. check_acyclic() relies on this when it tells components apart by address.
        auto occurrence = parent.add_occurrence(it->second);
        if (const json* visible = optional(value, "visible")) {
            occurrence->visible_ = flag(*visible, child(place, "visible"));
        }
        occurrence->appearance_ = appearance_ref(value, place);
        if (const json* transform = optional(value, "transform")) {
            std::string at = child(place, "transform");
            if (!array(*transform, at).is_array() || transform->size() != 4) {
                fail(at, "expected four rows of four numbers");
            }
            for (size_t row = 0; row < 4; ++row) {
                const json& cells = (*transform)[row];
                if (!array(cells, child(at, row)).is_array() || cells.size() != 4) {
                    fail(child(at, row), "expected four numbers");
                }
                for (size_t column = 0; column < 4; ++column) {
                    // Stored row by row: row 1, column 3 goes to cells[7]. A file without
                    // "transform" leaves the cells of the new occurrence untouched.
                    occurrence->transform_->cells[row * 4 + column] =
                        number(cells[column], child(child(at, row), column));
                }
            }
        }
    }

    void read_body(const json& value, const std::string& place, SimComponent& component) const {
        fields(value, place,
               {"name", "visible", "appearance", "appearance_source", "material_appearance",
                "bounding_box", "faces"});
        const json* name = optional(value, "name");
        auto body = component.add_body(name ? text(*name, child(place, "name")) : "",
                                       appearance_ref(value, place));
        // The appearance must be set by now, as own_source() refuses a source for a body that has
        // none.
        body->own_source_ =
            own_source(value, place, body->appearance_, "body", core::BodyAppearanceSource);
        // Kept apart from the body's own appearance, so a body can have both, either or none. It
        // uses the same lookup under another field name.
        body->material_appearance_ = appearance_ref(value, place, "material_appearance");
        if (const json* visible = optional(value, "visible")) {
            body->visible_ = flag(*visible, child(place, "visible"));
        }
        if (const json* box = optional(value, "bounding_box")) {
            body->bounding_box_ = bounding_box(*box, child(place, "bounding_box"));
        }
        if (const json* faces = optional(value, "faces")) {
            std::string at = child(place, "faces");
            array(*faces, at);
            for (size_t i = 0; i < faces->size(); ++i) {
                read_face((*faces)[i], child(at, i), *body);
            }
        }
    }

    void read_face(const json& value, const std::string& place, SimBody& body) const {
        fields(value, place, {"appearance", "appearance_source", "meshes", "calculated_mesh"});
        // The face is attached to its body before the rest is read, and the order of the faces is
        // that of the file.
        auto face = body.add_face(appearance_ref(value, place));
        face->own_source_ =
            own_source(value, place, face->appearance_, "face", core::FaceAppearanceSource);
        if (const json* meshes = optional(value, "meshes")) {
            std::string at = child(place, "meshes");
            array(*meshes, at);
            for (size_t i = 0; i < meshes->size(); ++i) {
                // Any number of display meshes is kept, in file order. The calculated mesh is a
                // single one with its own field, so it never appears among them.
                face->mesh_manager_->display_meshes_->items.push_back(
                    read_mesh((*meshes)[i], child(at, i)));
            }
        }
        if (const json* calculated = optional(value, "calculated_mesh")) {
            face->mesh_manager_->calculated_mesh_ =
                read_mesh(*calculated, child(place, "calculated_mesh"));
        }
    }

    Ptr<SimTriangleMesh> read_mesh(const json& mesh, const std::string& place) const {
        fields(mesh, place, {"coordinates", "normals", "uvs", "indices", "tolerance"});
        // A mesh may leave out any of its arrays; the missing one is then empty. The lambda serves
        // the three float arrays, while the indices are integers and are read separately.
        auto get = [&](const char* key) {
            const json* values = optional(mesh, key);
            return values ? singles(*values, child(place, key)) : std::vector<float>();
        };
        auto made = make<SimTriangleMesh>();
        made->coordinates = get("coordinates");
        made->normals = get("normals");
        made->uvs = get("uvs");
        if (const json* index_values = optional(mesh, "indices")) {
            made->indices = indices(*index_values, child(place, "indices"));
        }
        if (const json* tolerance = optional(mesh, "tolerance")) {
            double value = number(*tolerance, child(place, "tolerance"));
            // Zero and negative values fail the first test, an infinite one the second. An absent
            // field leaves the tolerance that the new mesh started with.
            if (!(value > 0) || !std::isfinite(value)) {
                fail(child(place, "tolerance"), "expected a positive number of centimetres");
            }
            made->surface_tolerance_ = value;
        }
        return made;
    }

    // A component that places itself, directly or further down, would make every traversal
    // endless. A depth-first walk from an explicit stack: designs nest deeper than a thread's
    // stack allows.
    void check_acyclic(const std::map<std::string, Ptr<SimComponent>>& by_name,
                       const std::string& place) const {
        // A component not seen yet has no entry, and looking it up creates one with 0, which
        // counts as unvisited.
        std::map<const SimComponent*, int> state; // 1 on the current path, 2 done
        // One component on the current path. name points to a map key or to the component's own
        // name_, neither of which changes during the walk.
        struct Step {
            const std::string* name;
            const SimComponent* component;
            size_t next_occurrence;
        };
        std::vector<Step> path;
        // Every component serves as a start, not just the root, so a loop among components that
        // the root never reaches is found too.
        for (const auto& [root_name, root] : by_name) {
            if (state[root.get()] != 0) {
                continue;
            }
            state[root.get()] = 1;
            path.push_back({&root_name, root.get(), 0});
            while (!path.empty()) {
                Step& step = path.back();
                const auto& occurrences = step.component->occurrences_->items;
                // Everything below this component has been followed without meeting the path
                // again. Marking it 2 keeps later walks from entering it, so each component is
                // expanded once, however often it is placed.
                if (step.next_occurrence == occurrences.size()) {
                    state[step.component] = 2;
                    path.pop_back();
                    continue;
                }
                // Taken and advanced before the push below, which may move the vector's elements
                // and leave step dangling.
                const size_t i = step.next_occurrence++;
                const SimComponent& next = *occurrences[i]->component_;
                // The component is already on the path, so this placement closes a loop. If A
                // places B and B places A, the path is A, B and the message says that "A" places
                // itself (A > B > A), at the occurrence inside B. The chain starts where the walk
                // did, so it may begin with components that only lead to the loop.
                if (state[&next] == 1) {
                    std::string chain;
                    for (const Step& on_path : path) {
                        chain += *on_path.name + " > ";
                    }
                    fail(child(child(child(place, *step.name), "occurrences"), i),
                         "component " + in_quotes(next.name_) + " places itself (" + chain +
                             next.name_ + ")");
                }
                // A component in state 2 is passed over: it was walked to its end and cannot lead
                // back to the current path.
                if (state[&next] == 0) {
                    state[&next] = 1;
                    path.push_back({&next.name_, &next, 0});
                }
            }
        }
    }

    SimApplication& application_;
    const std::string& source_;
    // Keyed by the name used in the file. Filled by read_appearances() and only looked up after
    // that.
    std::map<std::string, Ptr<SimAppearance>> appearances_;
};

} // namespace

void load_design_file(SimApplication& application, const std::filesystem::path& path) {
    // Binary mode hands the bytes to the parser unchanged, without any translation of line ends.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    // Both tests look at the input stream. An empty file makes the insertion above fail on text
    // instead, so it is not reported as unreadable but goes on to the parser, which rejects it as
    // bad JSON.
    if (!in || in.bad()) {
        throw DesignFileError(path.string() + ": cannot read the file");
    }
    // The path serves as the source name in every message. The temporary strings live until this
    // call returns, which is as long as the loader refers to them.
    load_design_text(application, text.str(), path.string());
}

void load_design_text(SimApplication& application, const std::string& text,
                      const std::string& source) {
    Loader(application, source).load(text);
}

} // namespace adsk::sim
