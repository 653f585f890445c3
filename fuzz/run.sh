#!/bin/sh
# Fuzzes the Boolean expression grammar with clang's libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer. Not part of the normal
# build or of the test suite; needs clang (Debian: apt-get install clang).
#
#   fuzz/run.sh [seconds]     (default 600; one core, -jobs=1)
#
# The build and the corpus go to build-fuzz/ beside the sources; seeds
# (deep nesting, long chains, bytes outside ASCII) are written there first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-600}
mkdir -p "$out/corpus" "$out/seeds"

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$root" \
    "$root/fuzz/fuzz_boolexpr.cpp" "$root/transform/boolexpr.cpp" -o "$out/fuzz_boolexpr"

seed() { printf '%s' "$2" >"$out/seeds/$1"; }
repeat() { i=0; s=''; while [ "$i" -lt "$2" ]; do s="$s$1"; i=$((i + 1)); done; printf '%s' "$s"; }
seed simple 'a*~b + c'
seed nested "$(repeat '(' 100)a$(repeat ')' 100)"
seed too_deep "$(repeat '(' 5500)a$(repeat ')' 5500)"
seed negated_deep "$(repeat '~(' 10000)a$(repeat ')' 10000)"
seed long_chain "$(repeat 'a+' 16382)a"
seed long_conjunction "$(repeat '~a*' 10921)b"
printf '~\377\377~a' >"$out/seeds/non_ascii"

cd "$out"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
ASAN_OPTIONS=detect_leaks=1 \
    ./fuzz_boolexpr -jobs=1 -workers=1 -max_len=32767 -max_total_time="$seconds" \
    -print_final_stats=1 corpus seeds
