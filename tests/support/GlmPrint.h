/*
 * Prints glm values in gtest failures and compares them within a tolerance. The PrintTo overloads
 * sit in namespace glm because gtest finds them by argument-dependent lookup; near() reaches them
 * through show().
 */
#pragma once
// Readable failures for glm values, and a tolerance check that prints both sides.
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <ostream>
#include <sstream>
#include <string>

namespace glm {
inline void PrintTo(const vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const vec4& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const quat& q, std::ostream* os)
{
    *os << "(x " << q.x << ", y " << q.y << ", z " << q.z << ", w " << q.w << ")";
}
}  // namespace glm

namespace platform::testing {

template <class V>
std::string show(const V& v)
{
    std::ostringstream out;
    glm::PrintTo(v, &out);
    return out.str();
}

/// Every component within `tolerance`.
template <class V>
::testing::AssertionResult near(const V& actual, const V& expected, float tolerance = 1e-4f)
{
    // Quaternions are compared component by component too, so q and -q differ here although they
    // are the same rotation.
    for (int i = 0; i < V::length(); ++i) {
        // The negated <= makes a NaN component fail, since any comparison with NaN is false.
        if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "expected " << show(expected) << ", got " << show(actual) << " (tolerance " << tolerance << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace platform::testing
