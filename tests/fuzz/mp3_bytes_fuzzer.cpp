/*
 * Decodes each libFuzzer input as MP3, aborting when a bound breaks.
 */
#include "tests/fuzz/fuzz_main.hpp"
#include "tests/fuzz/mp3_bytes_check.hpp"

DORV_FUZZ_TARGET(fuzz::checkMp3Bytes)
