#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzz target for a bounded time from its seed corpus.
# Usage: run.sh FUZZER SEED_CORPUS SECONDS [libFuzzer options...]
# New inputs go to a scratch folder, so the corpus kept in the repository is never changed;
# a crashing input is kept as FUZZER-crash-* beside the fuzzer.
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$fuzzer-" "$@" "$scratch" "$seeds"
