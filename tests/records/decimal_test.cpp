// The table's number text is printf's "%.9g", character for character.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "records/decimal.h"

namespace {

// Sets write_g9, through the two `mine` overloads, against the C library's snprintf. The tests
// compare the two texts for chosen values and for a sweep of bit patterns, then read write_g9's
// text back with strtof. write_g9 returns a length, which bounds the string, so no terminator in
// `buf` is relied on.
std::string mine(float v)
{
    char buf[40];
    return std::string(buf, write_g9(buf, v));
}

std::string mine(double v)
{
    char buf[40];
    return std::string(buf, write_g9(buf, v));
}

std::string printf_g9(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

float from_bits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

TEST(DecimalTest, FloatsAsPrintfWritesThem)
{
    const float special[] = { 0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.2f, 1e-4f, 1e-5f, 9.9999997e-05f,
        123456789.0f, 999999999.0f, 1e9f, 1e10f, 0.999999999f, 9.99999999e-5f, 5e-8f, 1e11f,
        3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 0.0001f, 100000000.0f, 0.05f, 2.5f,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
    for (float v : special)
        EXPECT_EQ(mine(v), printf_g9(v)) << "bits " << std::hex << std::bit_cast<uint32_t>(v);
    // A spread over every exponent and sign: every 9973rd bit pattern.
    long checked = 0;
    // The counter has 64 bits because a 32-bit one would wrap and never end the loop. About
    // 430,660 patterns are made and roughly 1 in 256 is a NaN, which leaves some 429,000 to
    // compare.
    for (uint64_t b = 0; b <= 0xFFFFFFFFu; b += 9973) {
        const float v = from_bits(static_cast<uint32_t>(b));
        if (std::isnan(v))
            continue;
        const std::string want = printf_g9(v);
        ASSERT_EQ(mine(v), want) << "bits " << std::hex << b;
        ++checked;
    }
    EXPECT_GT(checked, 400'000);
}

TEST(DecimalTest, DoublesAsPrintfWritesThem)
{
    for (double v : { 0.1, 1.0 / 3, 12345.678901234, 1e-300, -2.5e200, 0.25, 1e5 + 0.1 })
        EXPECT_EQ(mine(v), printf_g9(v));
}

TEST(DecimalTest, TextReadsBackAsTheSameFloat)
{
    // Stops before 0x7F800000, which is infinity: nine significant digits tell any two finite
    // floats apart.
    for (uint64_t b = 1; b < 0x7F800000u; b += 104729) {
        const float v = from_bits(static_cast<uint32_t>(b));
        EXPECT_EQ(std::strtof(mine(v).c_str(), nullptr), v);
    }
}

} // namespace
