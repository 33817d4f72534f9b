/*
 * Hands the bytes of each fuzz run to fuzz::checkValueRules.
 */
#include "tests/fuzz/fuzz_main.hpp"
#include "tests/fuzz/value_rules_check.hpp"

DORV_FUZZ_TARGET(fuzz::checkValueRules)
