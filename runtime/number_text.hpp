#pragma once
// Numbers and their text, as the language converts them.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// The language's number-to-string conversion ("3", "-1", "0.1", "1e+21", "NaN").
std::string numberToString(double d);
// The language's string-to-number conversion (NaN when it is not a number).
double stringToNumber(std::string_view s);
// The language's number-to-int conversion: the whole part, taken modulo
// 2^32 into the int range; NaN and the infinities give 0.
std::int32_t numberToInt(double d);

}  // namespace rt
