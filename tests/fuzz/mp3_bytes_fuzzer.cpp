#include "fuzz_main.hpp"
#include "mp3_bytes_check.hpp"

DORV_FUZZ_TARGET(fuzz::checkMp3Bytes)
