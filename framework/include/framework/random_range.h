#pragma once
// A random float between a and b, both ends included, from the program's 15-bit generator.

namespace framework {

// a + rand() * (1 / 32767) * (b - a); b may be below a.
float RandomRange(float a, float b);

}  // namespace framework
