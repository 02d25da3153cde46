// Writing large number arrays as a scene file does, against formatting each element with printf
// and against the floor: one fwrite of as many bytes to a new file. Text arrays run on one
// formatting thread and on as many as an export uses.
#include "sceneapi/ordered_output.h"
#include "sceneapi/qorScene_api_file.h"
#include "sceneapi/value_codes.h"
#include "write_floor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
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

/// `state.range(0)` formatting threads; reports the time per array as a multiple of the floor.
void write_array(benchmark::State& state, int type, const void* data, unsigned mode) {
    std::FILE* stream = scratch_stream();
    qor::qorScene_api_file writer(stream, false, static_cast<unsigned>(state.range(0)));
    writer.set_mode(mode);
    const qor::array_value array{data, static_cast<uint32_t>(elements)};
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::rewind(stream);
        writer.attribute("values", code::array | type, &array);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * elements));
    state.counters["x_floor"] =
        seconds / nimbrel_bench::write_floor(std::filesystem::temp_directory_path(),
                                             static_cast<size_t>(std::ftell(stream)));
    state.SetLabel("target x_floor <= 8");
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

const int export_threads = static_cast<int>(qor::export_threads());

BENCHMARK(BM_FloatTriplesText)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(export_threads)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatTriplesSnprintfReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatTriplesBinary)->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntsText)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(export_threads)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntsSnprintfReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntsBinary)->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond);
