#include "records/decimal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using u128 = unsigned __int128;

constexpr int digits = 9;
constexpr uint64_t low = 100'000'000; // 10^8
constexpr uint64_t high = 1'000'000'000; // 10^9

// 10^0 .. 10^38, all below 2^128.
constexpr auto powers = [] {
    struct Table {
        u128 p[39];
    } t {};
    u128 v = 1;
    for (int i = 0; i < 39; ++i, v *= 10)
        t.p[i] = v;
    return t;
}();

// round(m * 2^e * 10^s) with ties to even, and whether that could be done
// in 128 bits. The integer part alone goes to `whole`.
bool scaled(uint32_t m, int e, int s, uint64_t& rounded, uint64_t& whole)
{
    if (s > 30 || s < -38)
        return false;
    u128 num = m;
    if (s > 0)
        num *= powers.p[s];
    if (e > 0) {
        if (e >= 127 || (num >> (127 - e)) != 0)
            return false;
        num <<= e;
    }
    u128 q, r, den;
    if (s >= 0) {
        // Division by 2^-e is a shift.
        const int k = e < 0 ? -e : 0;
        if (k >= 127)
            return false;
        den = static_cast<u128>(1) << k;
        q = num >> k;
        r = num - (q << k);
    } else {
        den = powers.p[-s];
        if (e < 0) {
            if ((den >> (127 + e)) != 0)
                return false;
            den <<= -e;
        }
        q = num / den;
        r = num - q * den;
    }
    if (q >= (static_cast<u128>(1) << 63))
        return false;
    whole = static_cast<uint64_t>(q);
    rounded = whole;
    // Past the half way, or on it with an odd last digit.
    const u128 rest = den - r;
    if (r > rest || (r == rest && (whole & 1) != 0))
        ++rounded;
    return true;
}

// The rare values the exact path does not take (infinities, NaN, values it
// could not scale in 128 bits) go through the C library. Its text is made
// aside and copied without the terminating zero, so that no more than the
// characters themselves land at `at`.
char* fallback(char* at, double v)
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.9g", v);
    if (n <= 0 || n > 16)
        return at;
    std::memcpy(at, text, static_cast<size_t>(n));
    return at + n;
}

char* put_exponent(char* at, int x)
{
    *at++ = 'e';
    *at++ = x < 0 ? '-' : '+';
    const int a = x < 0 ? -x : x;
    if (a >= 100)
        *at++ = static_cast<char>('0' + a / 100);
    *at++ = static_cast<char>('0' + a / 10 % 10);
    *at++ = static_cast<char>('0' + a % 10);
    return at;
}

} // namespace

char* write_g9(char* at, float v)
{
    if (!std::isfinite(v))
        return fallback(at, v);
    if (std::signbit(v))
        *at++ = '-';
    v = std::fabs(v);
    if (v == 0) {
        *at++ = '0';
        return at;
    }
    // v = m * 2^e from its bits.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 23);
    uint32_t m = bits & 0x7FFFFF;
    int e = -149;
    if (biased != 0) {
        m |= 0x800000;
        e = biased - 150;
    }
    // The decimal exponent x with 10^x <= v < 10^(x + 1), first estimated
    // from the binary one (log10 2 = 0.30103), then corrected.
    const int bit_length = 32 - std::countl_zero(m);
    int x = ((e + bit_length - 1) * 30103) / 100000 - ((e + bit_length - 1) < 0 ? 1 : 0);
    uint64_t n = 0, whole = 0;
    for (int tries = 0;; ++tries) {
        if (tries > 4 || !scaled(m, e, digits - 1 - x, n, whole))
            return fallback(at, v);
        if (whole < low)
            --x;
        else if (whole >= high)
            ++x;
        else
            break;
    }
    if (n == high) {
        n = low;
        ++x;
    }
    char d[digits];
    for (int i = digits - 1; i >= 0; --i, n /= 10)
        d[i] = static_cast<char>('0' + n % 10);
    // Trailing zeros are not written.
    int used = digits;
    while (used > 1 && d[used - 1] == '0')
        --used;
    if (x >= -4 && x < digits) {
        if (x >= 0) {
            const int before = x + 1;
            for (int i = 0; i < before; ++i)
                *at++ = i < used ? d[i] : '0';
            if (used > before) {
                *at++ = '.';
                for (int i = before; i < used; ++i)
                    *at++ = d[i];
            }
        } else {
            *at++ = '0';
            *at++ = '.';
            for (int i = 0; i < -x - 1; ++i)
                *at++ = '0';
            for (int i = 0; i < used; ++i)
                *at++ = d[i];
        }
        return at;
    }
    *at++ = d[0];
    if (used > 1) {
        *at++ = '.';
        for (int i = 1; i < used; ++i)
            *at++ = d[i];
    }
    return put_exponent(at, x);
}

char* write_g9(char* at, double v)
{
    // A double that is a float takes the quick way.
    const float f = static_cast<float>(v);
    if (static_cast<double>(f) == v)
        return write_g9(at, f);
    return fallback(at, v);
}
