#include "fuzz_main.hpp"
#include "value_rules_check.hpp"

DORV_FUZZ_TARGET(fuzz::checkValueRules)
