#pragma once
// The language's Math. Random numbers come from the running player's
// random source (see services.hpp).
namespace rt::Math {

// A number from 0 up to but not including 1.
double random();
double floor(double x);

}  // namespace rt::Math
