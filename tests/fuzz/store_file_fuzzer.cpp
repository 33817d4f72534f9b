#include "fuzz_main.hpp"
#include "store_file_check.hpp"

DORV_FUZZ_TARGET(fuzz::checkStoreFile)
