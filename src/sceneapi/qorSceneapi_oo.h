// The object layer: typed operations on string names over one bound scene API, and the scene's ids.
#pragma once

#include "sceneapi/LightFactory.h"
#include "sceneapi/LightNode.h"
#include "sceneapi/OutputProgress.h"
#include "sceneapi/qorScene_api.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

/// Owns neither the factory nor the scene API; usable only while the factory is alive and open.
/// The virtual slot order is fixed.
class qorSceneapi_oo {
public:
    /// Binds to the factory's API and, when there is one, writes header, banner and version.
    explicit qorSceneapi_oo(LightFactory& factory);
    virtual ~qorSceneapi_oo();

    /// Binds the API and restarts both id counters.
    virtual void attach(qorScene_api* api);
    /// Writes the id statement for the next object id and returns it.
    virtual int next_object_id();
    virtual void emit(LightNode& node);
    virtual void progress(const std::string& text, float fraction);
    virtual bool begin_group(const std::string& name);
    virtual void end_group();
    /// Opens the definition of the next numbered shader and returns its id.
    virtual int begin_shader(const std::string& type);
    virtual void end_shader();
    /// Always throws std::invalid_argument.
    virtual void set_chars(const char* any);
    virtual void set_string(const std::string& name, const std::string& value);
    virtual void set_color(const std::string& name, const float* rgb);
    virtual void set_vector(const std::string& name, const double* xyz);
    virtual void set_double(const std::string& name, double value);
    virtual void set_float(const std::string& name, float value);
    virtual void set_int(const std::string& name, int32_t value);
    virtual void set_bool(const std::string& name, bool value);
    /// 16 values per matrix.
    virtual void set_matrix_array(const std::string& name, const std::vector<double>& values);
    virtual void set_int_array(const std::string& name, const std::vector<int32_t>& values);
    virtual void set_float_array(const std::string& name, const std::vector<float>& values);
    virtual void set_double_array(const std::string& name, const std::vector<double>& values);
    /// xyz triples; a trailing partial triple is not passed on.
    virtual void set_vector3f_array(const std::string& name, const std::vector<float>& values);
    virtual void transform(const double* m);
    virtual void transform(const double* m, bool replace);
    virtual void flags(unsigned flags);
    virtual qorScene_api* api();

    void report_error(const std::string& message);
    /// Told of every array once it is passed on; not owned, null for none.
    void set_output_progress(OutputProgress* progress) { output_progress_ = progress; }

private:
    template <typename T>
    void pass_array(const std::string& name, int type, const std::vector<T>& values,
                    size_t per_element = 1);

    qorScene_api* api_ = nullptr;
    LightFactory* factory_;
    int32_t shader_counter_ = 0;
    int32_t object_counter_ = 0;
    OutputProgress* output_progress_ = nullptr;
};

} // namespace qor
