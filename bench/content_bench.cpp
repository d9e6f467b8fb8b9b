#include "base/paths.h"
#include "core/data/static_data.h"
#include "core/import/content/content_loader.h"
#include "core/import/content/text_file.h"

#include <benchmark/benchmark.h>

namespace veyrun {
namespace {

/// What start-up reads: the whole database and the English texts. The budget is 150 ms.
void LoadShippedContent(benchmark::State& state) {
    for (auto _ : state) {
        std::string errors;
        benchmark::DoNotOptimize(LoadContent(ContentFolder(), errors));
        benchmark::DoNotOptimize(ReadTextFile(ContentFolder() / "text" / "en.toml", errors));
        if (!errors.empty()) return state.SkipWithError(errors.c_str());
    }
}
BENCHMARK(LoadShippedContent)->Name("LoadContent")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veyrun
