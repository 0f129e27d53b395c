#!/bin/sh
# Runs one fuzz target on a scratch copy of its seed corpus, so that what it
# finds never lands in the committed corpus.
#   run_fuzz.sh TARGET CORPUS SCRATCH [libFuzzer options...]
# The run takes NUV_FUZZ_SECONDS (4 unless set); crashing inputs are kept in
# SCRATCH/artifacts/.
set -e
target=$1
corpus=$2
scratch=$3
shift 3
rm -rf "$scratch"
mkdir -p "$scratch/corpus" "$scratch/artifacts"
cp "$corpus"/* "$scratch/corpus/"
exec "$target" -max_total_time="${NUV_FUZZ_SECONDS:-4}" -timeout=10 \
  -artifact_prefix="$scratch/artifacts/" "$@" "$scratch/corpus"
