/*
 * Runs the link check on each libFuzzer input, aborting on any finding.
 */
#include "tests/fuzz/browser_link_check.hpp"
#include "tests/fuzz/fuzz_main.hpp"

DORV_FUZZ_TARGET(fuzz::checkBrowserLink)
