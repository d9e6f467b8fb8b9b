/*
 * Runs the benchmarks that the arguments select, holding a scratch folder throughout; an argument
 * left unrecognised ends it with 1.
 */
#include "base/log.h"
#include "support/base/scratch_folder.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    veyrun::SetStderrLogLevel(veyrun::LogKind::Warning);
    const veyrun::ScratchFolder neverTheRealSaves;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
}
