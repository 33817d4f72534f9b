#include "browser_link_check.hpp"
#include "fuzz_main.hpp"

DORV_FUZZ_TARGET(fuzz::checkBrowserLink)
