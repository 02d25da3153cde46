// The object layer's typed operations, each one call of the bound scene API.
#include "sceneapi/qorSceneapi_oo.h"
#include "sceneapi/scene_file_stamps.h"
#include "sceneapi/value_codes.h"

#include <stdexcept>

namespace qor {
namespace {

// The count is in whole elements, as the division drops a remainder: 7 floats at 3 per element
// give 2. The result points into the vector, so it must be used before the vector changes or dies.
template <typename T> array_value array_of(const std::vector<T>& values, size_t per_element = 1) {
    return {values.data(), static_cast<uint32_t>(values.size() / per_element)};
}

} // namespace

qorSceneapi_oo::qorSceneapi_oo(LightFactory& factory) : factory_(&factory) {
    // A virtual call in a constructor runs this class's attach, even when a derived class
    // overrides it.
    attach(factory.api());
    if (!api_) {
        return;
    }
    factory.write_header(*this);
    api_->print(scene_file_stamps::banner);
    api_->version(scene_file_stamps::format_version);
}

qorSceneapi_oo::~qorSceneapi_oo() = default;

void qorSceneapi_oo::attach(qorScene_api* api) {
    api_ = api;
    shader_counter_ = 0;
    object_counter_ = 0;
}

int qorSceneapi_oo::next_object_id() {
    // Incremented before use, so the first id after attach is 1.
    ++object_counter_;
    api_->id(static_cast<unsigned>(object_counter_));
    return object_counter_;
}

void qorSceneapi_oo::emit(LightNode& node) {
    node.emit(*this);
}

void qorSceneapi_oo::progress(const std::string& text, float fraction) {
    api_->progress(text.c_str(), fraction);
}

bool qorSceneapi_oo::begin_group(const std::string& name) {
    return api_->begin_group(name.c_str(), true);
}

void qorSceneapi_oo::end_group() {
    api_->end_group();
}

int qorSceneapi_oo::begin_shader(const std::string& type) {
    ++shader_counter_;
    api_->begin_shader_id(type.c_str(), shader_counter_);
    return shader_counter_;
}

void qorSceneapi_oo::end_shader() {
    api_->end_shader();
}

void qorSceneapi_oo::set_chars(const char*) {
    throw std::invalid_argument("const char * are deprecated");
}

void qorSceneapi_oo::set_string(const std::string& name, const std::string& value) {
    // The string code addresses the characters themselves; the address of a char pointer would
    // belong to string_ref.
    api_->attribute(name.c_str(), value_code::string, value.c_str());
}

void qorSceneapi_oo::set_color(const std::string& name, const float* rgb) {
    api_->attribute(name.c_str(), value_code::float3, rgb);
}

void qorSceneapi_oo::set_vector(const std::string& name, const double* xyz) {
    api_->attribute(name.c_str(), value_code::double3, xyz);
}

void qorSceneapi_oo::set_double(const std::string& name, double value) {
    api_->attribute(name.c_str(), value_code::double1, &value);
}

void qorSceneapi_oo::set_float(const std::string& name, float value) {
    api_->attribute(name.c_str(), value_code::float1, &value);
}

void qorSceneapi_oo::set_int(const std::string& name, int32_t value) {
    api_->attribute(name.c_str(), value_code::int1, &value);
}

void qorSceneapi_oo::set_bool(const std::string& name, bool value) {
    // The boolean code addresses a 32-bit int, so a pointer to the bool itself would make the
    // reader take bytes beyond it.
    const int32_t word = value ? 1 : 0;
    api_->attribute(name.c_str(), value_code::boolean, &word);
}

void qorSceneapi_oo::set_matrix_array(const std::string& name, const std::vector<double>& values) {
    pass_array(name, value_code::array | value_code::matrix, values, 16);
}

void qorSceneapi_oo::set_int_array(const std::string& name, const std::vector<int32_t>& values) {
    pass_array(name, value_code::array | value_code::int1, values);
}

void qorSceneapi_oo::set_float_array(const std::string& name, const std::vector<float>& values) {
    pass_array(name, value_code::array | value_code::float1, values);
}

void qorSceneapi_oo::set_double_array(const std::string& name, const std::vector<double>& values) {
    pass_array(name, value_code::array | value_code::double1, values);
}

void qorSceneapi_oo::set_vector3f_array(const std::string& name, const std::vector<float>& values) {
    pass_array(name, value_code::array | value_code::float3, values, 3);
}

void qorSceneapi_oo::transform(const double* m) {
    transform(m, false);
}

void qorSceneapi_oo::transform(const double* m, bool replace) {
    if (replace) {
        api_->set_transform(m);
    } else {
        api_->transform(m);
    }
}

void qorSceneapi_oo::flags(unsigned flags) {
    api_->flags(flags);
}

qorScene_api* qorSceneapi_oo::api() {
    return api_;
}

template <typename T>
void qorSceneapi_oo::pass_array(const std::string& name, int type, const std::vector<T>& values,
                                size_t per_element) {
    const array_value array = array_of(values, per_element);
    api_->attribute(name.c_str(), type, &array);
    if (output_progress_) {
        output_progress_->array_passed(values.size() * sizeof(T));
    }
}

void qorSceneapi_oo::report_error(const std::string& message) {
    api_->error(message.c_str());
}

} // namespace qor
