/*
 * Hands the bytes of each fuzz run to fuzz::checkStoreFile.
 */
#include "tests/fuzz/fuzz_main.hpp"
#include "tests/fuzz/store_file_check.hpp"

DORV_FUZZ_TARGET(fuzz::checkStoreFile)
