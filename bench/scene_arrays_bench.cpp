// Writing large number arrays as a scene file does, against formatting each element with printf.
#include "sceneapi/qorScene_api_file.h"
#include "sceneapi/value_codes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

namespace code = qor::value_code;

constexpr size_t elements = 1'000'000;

/// A temporary file rewound before every round: the bytes stay in the page cache, so the numbers
/// measure formatting rather than the disk.
std::FILE* scratch_stream() {
    static std::FILE* stream = std::tmpfile();
    std::rewind(stream);
    return stream;
}

const std::vector<float>& floats() {
    static const std::vector<float> values = [] {
        std::mt19937 bits(1);
        std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
        std::vector<float> v(3 * elements);
        for (float& x : v) {
            x = coordinate(bits);
        }
        return v;
    }();
    return values;
}

const std::vector<int32_t>& ints() {
    static const std::vector<int32_t> values = [] {
        std::mt19937 bits(2);
        std::uniform_int_distribution<int32_t> index(0, 3 * elements);
        std::vector<int32_t> v(elements);
        for (int32_t& x : v) {
            x = index(bits);
        }
        return v;
    }();
    return values;
}

void write_array(benchmark::State& state, int type, const void* data, unsigned mode) {
    std::FILE* stream = scratch_stream();
    qor::qorScene_api_file writer(stream, false);
    writer.set_mode(mode);
    const qor::array_value array{data, static_cast<uint32_t>(elements)};
    for (auto _ : state) {
        std::rewind(stream);
        writer.attribute("values", code::array | type, &array);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * elements));
}

void BM_FloatTriplesText(benchmark::State& state) {
    write_array(state, code::float3, floats().data(), 0x1);
}
void BM_FloatTriplesBinary(benchmark::State& state) {
    write_array(state, code::float3, floats().data(), 0x3);
}
void BM_IntsText(benchmark::State& state) {
    write_array(state, code::int1, ints().data(), 0x1);
}
void BM_IntsBinary(benchmark::State& state) {
    write_array(state, code::int1, ints().data(), 0x3);
}

// One snprintf and one fwrite per element, the way a straightforward writer does it.
void BM_FloatTriplesSnprintfReference(benchmark::State& state) {
    const std::vector<float>& v = floats();
    for (auto _ : state) {
        std::FILE* stream = scratch_stream();
        char piece[128];
        for (size_t i = 0; i < elements; ++i) {
            const int length =
                std::snprintf(piece, sizeof piece, "%g %g %g%s", v[3 * i], v[3 * i + 1],
                              v[3 * i + 2], i + 1 < elements ? "," : " ");
            std::fwrite(piece, 1, static_cast<size_t>(length), stream);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * elements));
}

void BM_IntsSnprintfReference(benchmark::State& state) {
    const std::vector<int32_t>& v = ints();
    for (auto _ : state) {
        std::FILE* stream = scratch_stream();
        char piece[32];
        for (size_t i = 0; i < elements; ++i) {
            const int length =
                std::snprintf(piece, sizeof piece, "%d%s", v[i], i + 1 < elements ? "," : " ");
            std::fwrite(piece, 1, static_cast<size_t>(length), stream);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * elements));
}

} // namespace

BENCHMARK(BM_FloatTriplesText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatTriplesSnprintfReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatTriplesBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntsText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntsSnprintfReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntsBinary)->Unit(benchmark::kMillisecond);
