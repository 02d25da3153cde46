// The scene-file writer under any sequence of scene API calls with any names, texts and values:
// every call is written, nothing crashes, whatever the pairing of blocks. One input in four is
// also written on three formatting threads, which must give the same bytes as one.
#include "fuzz_input.h"
#include "sceneapi/qorScene_api_file.h"
#include "sceneapi/value_codes.h"
#include "support/TemporaryFile.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

namespace code = qor::value_code;

/// Every described code, and one beyond them that writes nothing.
constexpr size_t code_count = std::size(code::descriptions) + 1;

// Takes a position in the table, not a code. The one position past the end, code_count - 1, gives
// 0x2000.
int code_at(size_t index) {
    return index < std::size(code::descriptions) ? code::descriptions[index].code : 0x2000;
}

/// Bytes one element of a scalar code takes; texts and codes without a layout get the largest.
size_t element_size(int scalar) {
    const code::description* layout = code::describe(scalar);
    return layout && layout->bytes > 0 ? layout->bytes : 128;
}

/// Drives one writer from the fuzzer's bytes; owns every buffer a value points into until the
/// call that reads it returns.
class Driver {
public:
    // Both are held by reference, so the input and the writer must outlive the driver.
    Driver(nimbrel_fuzz::FuzzInput& input, qor::qorScene_api_file& writer)
        : in_(input), writer_(writer) {}

    // Ends for any input, since each step takes at least its own operation byte. If the bytes run
    // out inside a step, its remaining arguments are read as zeros and empty texts and the call is
    // still made.
    void run() {
        while (!in_.empty()) {
            step(in_.byte());
        }
    }

private:
    int type_code() {
        uint8_t pick = in_.byte();
        // Picks 0 to 239 choose from the table; the 16 from 0xF0 up take any int instead, which
        // may already carry the array bit. The low bit of one more byte then sets that bit or
        // leaves the code as it is.
        int scalar = pick < 0xF0 ? code_at(pick % code_count) : in_.raw<int>();
        return in_.byte() & 1 ? scalar | code::array : scalar;
    }

    /// The value a type code reads, laid out as the writer expects it.
    const void* value(int type) {
        // Read for each type, used or not, so even a plain number first consumes the input up to
        // the next NUL.
        texts_.push_back(in_.text());
        if (type == code::string) {
            return texts_.back().c_str();
        }
        // A string is passed as its characters, but a string_ref as the address of a pointer to
        // them, hence the extra stored pointer.
        if (type == code::string_ref) {
            pointers_.push_back(texts_.back().c_str());
            return &pointers_.back();
        }
        if (type == code::shader) {
            handles_.push_back(shader_handle());
            return &handles_.back();
        }
        // Reached by arrays of strings, string_refs and shaders as well, since the array bit makes
        // them differ from the exact codes compared above. The bit is stripped so that
        // array_value() sees the code of one element.
        if (type & code::array) {
            return array_value(type & ~code::array);
        }
        // The whole 128 bytes are filled whatever the type, the same size element_size() falls
        // back to for a code without a layout.
        std::array<uint8_t, 128>& scalar = scalars_.emplace_back();
        for (uint8_t& b : scalar) {
            b = in_.byte();
        }
        return scalar.data();
    }

    const qor::array_value* array_value(int scalar) {
        // One byte, so at most 255 elements; zero is possible and leaves the buffer empty.
        uint32_t count = in_.byte();
        std::vector<uint8_t>& elements = buffers_.emplace_back();
        // Strings lie end to end, each closed by its NUL, with no pointers: "ab" and "c" make the
        // five bytes 'a', 'b', 0, 'c', 0 with a count of 2.
        if (scalar == code::string) {
            for (uint32_t i = 0; i < count; ++i) {
                std::string text = in_.text();
                elements.insert(elements.end(), text.begin(), text.end());
                elements.push_back(0);
            }
        } else if (scalar == code::string_ref) {
            std::vector<const char*> texts;
            for (uint32_t i = 0; i < count; ++i) {
                // The characters stay in texts_, and only the pointers to them go into the element
                // buffer.
                texts.push_back(texts_.emplace_back(in_.text()).c_str());
            }
            elements.resize(count * sizeof(const char*));
            // With no elements both data() pointers may be null, which memcpy does not allow even
            // for zero bytes.
            if (count > 0) {
                std::memcpy(elements.data(), texts.data(), elements.size());
            }
        } else {
            // Three elements of a code without a layout take 3 * 128 = 384 bytes.
            elements.resize(count * element_size(scalar));
            for (uint8_t& b : elements) {
                b = in_.byte();
            }
        }
        // data() is taken only now that the buffer has its final size, because growing it could
        // move the elements.
        arrays_.push_back({elements.data(), count});
        return &arrays_.back();
    }

    /// One of the writer's own shader texts, or null. A text placed into itself doubles, so the
    /// placements are capped to keep the output of one input small.
    qor::shader_text shader_handle() {
        // The empty test comes first, so requests made before any shader was collected do not
        // count. The 12th placement still passes (12 > 12 is false); from the 13th on the answer
        // is null and no input byte is used.
        if (shaders_.empty() || ++placements_ > most_placements) {
            return nullptr;
        }
        return shaders_[in_.byte() % shaders_.size()];
    }

    // Never null: an exhausted input gives an empty text. The string is kept in texts_, so several
    // names can be arguments of one call.
    const char* name() { return texts_.emplace_back(in_.text()).c_str(); }
    /// The callers that may pass null: a camera name and an anonymous shader's.
    const char* name_or_null() { return in_.byte() & 1 ? name() : nullptr; }

    // N may be at most 16, which fills the 128-byte buffer exactly as a 4 by 4 matrix does; three
    // doubles use its first 24 bytes. Any bit pattern can come out, NaN and infinities included.
    template <size_t N> const double* doubles() {
        std::array<uint8_t, 128>& scalar = scalars_.emplace_back();
        for (size_t i = 0; i < N * sizeof(double); ++i) {
            scalar[i] = in_.byte();
        }
        return reinterpret_cast<const double*>(scalar.data());
    }

    void step(uint8_t op) {
        qor::qorScene_api_file& w = writer_;
        // The modulus must equal the number of cases, or the last ones are never reached. Since
        // 256 = 3 * 68 + 52, operations 0 to 51 are each chosen by four byte values and the others
        // by three. Changing the modulus or the numbering gives saved inputs a different meaning.
        switch (op % 68) {
        case 0:
            w.reserved_void_op();
            break;
        case 1:
            w.connect(name(), in_.raw<unsigned>(), in_.raw<int>());
            break;
        case 2:
            w.disconnect();
            break;
        case 3:
            w.reserved_bool_op();
            break;
        case 4:
            w.begin_group(name(), in_.byte() & 1);
            break;
        case 5:
            w.end_group();
            break;
        case 6:
            w.begin_object(name(), in_.byte() & 1);
            break;
        case 7:
            w.end_object();
            break;
        case 8:
            w.begin_geometry(name());
            break;
        case 9:
            w.end_geometry();
            break;
        case 10:
            w.begin_animation(name(), name());
            break;
        case 11:
            w.end_animation();
            break;
        case 12:
            w.begin_load(name());
            break;
        case 13:
            w.end_load();
            break;
        case 14:
            w.begin_options();
            break;
        case 15:
            w.end_options();
            break;
        case 16:
            w.begin_camera(name_or_null());
            break;
        case 17:
            w.end_camera();
            break;
        case 18:
            w.begin_image();
            break;
        case 19:
            w.end_image();
            break;
        case 20:
            w.begin_output(name(), name(), name());
            break;
        case 21:
            w.end_output();
            break;
        case 22:
            w.begin_light(name());
            break;
        case 23:
            w.end_light();
            break;
        case 24:
            w.begin_accel(name());
            break;
        case 25:
            w.end_accel();
            break;
        case 26:
            w.transform(doubles<16>());
            break;
        case 27:
            w.set_transform(doubles<16>());
            break;
        case 28: {
            const double* v = doubles<3>();
            w.scale(v[0], v[1], v[2]);
            break;
        }
        case 29: {
            const double* v = doubles<3>();
            w.rotate(v[0], v[1], v[2]);
            break;
        }
        case 30: {
            const double* v = doubles<3>();
            w.translate(v[0], v[1], v[2]);
            break;
        }
        case 31:
            w.begin_matrix(name());
            break;
        case 32:
            w.end_matrix();
            break;
        case 33:
            w.begin_material(name(), in_.byte() & 1);
            break;
        case 34:
            w.use_material(name());
            break;
        case 35:
            w.end_material();
            break;
        case 36:
            w.assign_shader(in_.raw<int>(), shader_handle());
            break;
        case 37:
            w.assign_shader_id(in_.raw<int>(), in_.raw<int>());
            break;
        case 38:
            w.begin_shader(name_or_null(), name());
            break;
        case 39:
            w.begin_shader_id(name(), in_.raw<int>());
            break;
        case 40:
            w.end_shader();
            break;
        case 41:
            // The only source of shader_handle(): until this operation has collected a text, each
            // handle passed to the writer is null. The same text may be collected more than once.
            if (qor::shader_text text = w.current_shader()) {
                shaders_.push_back(text);
            }
            break;
        case 42:
            w.push_shader();
            break;
        case 43:
            w.pop_shader();
            break;
        case 44: {
            // Read in separate statements because value() needs the type, and because C++ leaves
            // the order of evaluating call arguments open.
            const char* n = name();
            int type = type_code();
            w.attribute(n, type, value(type));
            break;
        }
        case 45:
            w.link_shader_id(name(), in_.raw<int>());
            break;
        case 46:
            w.link_shader(name(), shader_handle());
            break;
        case 47:
            w.begin_array(name());
            break;
        case 48:
            w.end_array();
            break;
        case 49: {
            // The array bit is removed, so an element is always a single value and value() never
            // goes on to array_value() here.
            int type = type_code() & ~code::array;
            w.array_element(type, value(type));
            break;
        }
        case 50:
            w.int_query_a();
            break;
        case 51:
            w.int_query_b();
            break;
        case 52:
            w.reserved_int_op();
            break;
        case 53:
            w.user_attribute(name(), name());
            break;
        case 54:
            w.raw_text(name());
            break;
        case 55:
            w.set_mode(in_.raw<unsigned>());
            break;
        case 56:
            w.version(in_.raw<int>());
            break;
        case 57:
            w.reserved_void_op2();
            break;
        case 58:
            w.progress(name(), in_.raw<float>());
            break;
        case 59: {
            // Passed with its length and not as a C string, though text() stops at a NUL and so
            // none occurs inside.
            const std::string& bytes = texts_.emplace_back(in_.text());
            w.icon(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
            break;
        }
        case 60: {
            const char* n = name();
            const std::string& bytes = texts_.emplace_back(in_.text());
            w.blob(n, reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
            break;
        }
        case 61:
            w.id(in_.raw<unsigned>());
            break;
        case 62:
            w.flags(in_.raw<unsigned>());
            break;
        case 63:
            w.reserved_bool_op2();
            break;
        case 64:
            w.render();
            break;
        case 65:
            w.print(name());
            break;
        case 66:
            w.error(name());
            break;
        case 67:
            w.modify_camera(name_or_null());
            break;
        }
    }

    nimbrel_fuzz::FuzzInput& in_;
    qor::qorScene_api_file& writer_;
    // Deques, because adding at the end leaves the existing elements where they are. In a vector,
    // growth would move them and break pointers already handed out, short strings' characters
    // included. Nothing is removed before the driver itself goes.
    std::deque<std::string> texts_;
    std::deque<const char*> pointers_;
    std::deque<qor::shader_text> handles_;
    std::deque<std::array<uint8_t, 128>> scalars_;
    std::deque<std::vector<uint8_t>> buffers_;
    std::deque<qor::array_value> arrays_;
    // A vector will do here, as handles are copied out of it and no address into it is passed on.
    std::vector<qor::shader_text> shaders_;
    static constexpr int most_placements = 12;
    int placements_ = 0;
};

// Decodes the input from its first byte with a new writer and driver, so two runs on the same data
// differ only in the thread count.
std::string scene_of(const uint8_t* data, size_t size, unsigned threads) {
    nimbrel_fuzz::FuzzInput input(data, size);
    nimbrel_test::TemporaryFile out;
    {
        // The inner block destroys the writer before the file is read back, so whatever its
        // destructor still writes is part of the result. The stream is declared outside and
        // outlives it.
        qor::qorScene_api_file writer(out.stream(), input.byte() & 1, threads);
        // The driver is a temporary: its buffers are gone at the end of this statement, before the
        // writer is destroyed. A writer that kept a passed pointer for later would then read freed
        // memory.
        Driver(input, writer).run();
    }
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string single = scene_of(data, size, 1);
    // Starting threads costs more than most inputs: the rest keep the fuzzer fast.
    if (size > 0 && (data[0] & 6) == 6 && scene_of(data, size, 3) != single) {
        std::abort();
    }
    return 0;
}
