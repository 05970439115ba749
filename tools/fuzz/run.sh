#!/usr/bin/env bash
# Builds the help file fuzzer with clang in <build-dir> and runs it for
# <seconds> on the generated seed corpus plus the corpus kept from earlier
# runs. Exit status non-zero when the fuzzer finds a fault.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <build-dir> <seconds>" >&2
  exit 2
fi
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/../.." && pwd)

cmake -S "$root" -B "$build" -G Ninja -DTAVRO_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target help_file_fuzzer help_fuzz_seeds

fuzz="$build/tools/fuzz"
mkdir -p "$fuzz/corpus" "$fuzz/artifacts"
"$fuzz/help_file_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$fuzz/artifacts/" "$fuzz/corpus" "$fuzz/seeds"
