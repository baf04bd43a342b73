#include "ReusedText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dbc {

namespace {

constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                  1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Below this a double is finer than a sixteenth, so the whole number nearest to it is the one
// nearest to the exact product it was rounded from.
constexpr double WholeLimit = 1125899906842624.0; // 2^50

// The decimal digits of the shortest text of a positive value, and where the decimal point goes
// (after `point` digits; before -point zeros when it is not positive).
struct ShortestDigits
{
    char digits[24];
    int count = 0;
    int point = 0;
};

// Most values in tables have a few decimals (prices, quantities). The shortest text with k
// decimals, if there is one, is the whole number nearest to value * 10^k, and it is one when it
// reads back as the value; the smallest such k gives the shortest text of all.
bool fewDecimals(double value, ShortestDigits &out)
{
    for (int k = 0; k < static_cast<int>(std::size(PowersOfTen)); ++k) {
        const double scaled = value * PowersOfTen[k];
        if (scaled >= WholeLimit)
            return false;
        const auto whole = static_cast<quint64>(scaled + 0.5);
        if (static_cast<double>(whole) / PowersOfTen[k] != value)
            continue;
        out.count = static_cast<int>(std::to_chars(out.digits, out.digits + sizeof out.digits, whole).ptr - out.digits);
        out.point = out.count - k;
        while (out.count > 1 && out.digits[out.count - 1] == '0')
            --out.count;
        return true;
    }
    return false;
}

// Any other value: the shortest round-trip digits of the standard library, as "d[.ddd]e±x".
void anyDigits(double value, ShortestDigits &out)
{
    char scientific[32];
    const char *end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific).ptr;
    const char *e = static_cast<const char *>(std::memchr(scientific, 'e', static_cast<size_t>(end - scientific)));
    out.count = 0;
    for (const char *p = scientific; p < e; ++p) {
        if (*p != '.')
            out.digits[out.count++] = *p;
    }
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);
    out.point = exponent + 1;
}

// Qt's 'g' form of the shortest digits: plain decimal unless the exponent form is shorter.
int shortestText(bool negative, const ShortestDigits &d, char *text)
{
    const int exponent = d.point - 1;
    const int absExponent = std::abs(exponent);
    const int exponentLength = d.count + (d.count > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
    const int decimalLength = d.point <= 0 ? 2 - d.point + d.count : (d.point >= d.count ? d.point : d.count + 1);
    int n = 0;
    if (negative)
        text[n++] = '-';
    const auto put = [&](const char *from, int count) {
        std::memcpy(text + n, from, static_cast<size_t>(count));
        n += count;
    };
    if (decimalLength <= exponentLength) {
        if (d.point <= 0) {
            put("0.", 2);
            for (int i = 0; i < -d.point; ++i)
                text[n++] = '0';
            put(d.digits, d.count);
        } else if (d.point >= d.count) {
            put(d.digits, d.count);
            for (int i = d.count; i < d.point; ++i)
                text[n++] = '0';
        } else {
            put(d.digits, d.point);
            text[n++] = '.';
            put(d.digits + d.point, d.count - d.point);
        }
        return n;
    }
    text[n++] = d.digits[0];
    if (d.count > 1) {
        text[n++] = '.';
        put(d.digits + 1, d.count - 1);
    }
    text[n++] = 'e';
    text[n++] = exponent < 0 ? '-' : '+';
    if (absExponent < 10)
        text[n++] = '0';
    return static_cast<int>(std::to_chars(text + n, text + 40, absExponent).ptr - text);
}

// Writes one character per byte into `target` and returns all bytes or-ed together. A string
// that nothing else shares keeps its storage (resizing detaches a shared one).
unsigned widenLatin1(QString &target, const char *text, qsizetype size)
{
    target.resize(size);
    auto *out = reinterpret_cast<char16_t *>(target.data());
    const auto *in = reinterpret_cast<const unsigned char *>(text);
    unsigned bits = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: this runs over every text value read.
    const __m128i zero = _mm_setzero_si128();
    __m128i any = zero;
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        any = _mm_or_si128(any, bytes);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    if (i + 8 <= size) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + i));
        any = _mm_or_si128(any, bytes);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(bytes, zero));
        i += 8;
    }
    bits = _mm_movemask_epi8(any) != 0 ? 0x80 : 0;
#endif
    for (; i < size; ++i) {
        out[i] = in[i];
        bits |= in[i];
    }
    return bits;
}

} // namespace

void setLatin1Text(QString &target, const char *text, qsizetype size)
{
    widenLatin1(target, text, size);
}

bool setAsciiText(QString &target, const char *text, qsizetype size)
{
    return widenLatin1(target, text, size) < 0x80;
}

void setNumberText(QString &target, qint64 value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    setLatin1Text(target, buffer, result.ptr - buffer);
}

void setNumberText(QString &target, double value)
{
    if (!std::isfinite(value)) {
        target = QString::number(value, 'g', QLocale::FloatingPointShortest);
        return;
    }
    if (value == 0) {
        setLatin1Text(target, "0", 1);
        return;
    }
    const bool negative = value < 0;
    ShortestDigits digits;
    if (!fewDecimals(std::abs(value), digits))
        anyDigits(std::abs(value), digits);
    char text[48];
    setLatin1Text(target, text, shortestText(negative, digits, text));
}

} // namespace dbc
