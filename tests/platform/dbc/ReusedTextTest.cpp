/*
 * Tests the helpers that write a number or bytes into an existing QString, reusing its storage.
 * Their output must equal what Qt itself writes: QString::number for integers, the shortest
 * round-trip form for doubles, and fromLatin1 for bytes. setAsciiText also reports whether the
 * bytes were pure ASCII. A string that shares its storage with a copy must get new storage, so
 * values already handed out stay unchanged.
 */
#include "QtPrinters.h"
#include "platform/dbc/ReusedText.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace dbc;

namespace {

// The expected text: Qt's shortest 'g' form, which reads back as the same double.
QString qtShortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

TEST(ReusedTextTest, DoublesReadAsQtWritesThemShortest)
{
    // Fixed values cover signed zero, the thresholds where 'g' switches to exponent form, values
    // around powers of two and 2^53, the smallest subnormal, the largest double, infinity and NaN.
    std::vector<double> values = {0.0, -0.0, 1, 0.1, 0.25, 2.5, 1.0 / 3, 2.675, 1e-4, 1.2e-4, 1e-3, 1e-5,
                                  1e4, 1e5, 123456, 1e15, 1e16, 1e21, 1e22, 1e23, 2.1095211383423862e21,
                                  1e300, 1e-300, 5e-324, std::numeric_limits<double>::max(),
                                  std::ldexp(1.0, 50), std::nextafter(std::ldexp(1.0, 50), 0.0),
                                  9007199254740993.0, std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // Arbitrary bit patterns reach every exponent; decimal fractions are what tables hold.
    std::mt19937_64 random(20240601);
    // The fixed seed makes each run test the same values.
    for (int i = 0; i < 20000; ++i) {
        const quint64 bits = random();
        double value;
        // Random 64-bit patterns taken as doubles reach every exponent, subnormals and NaN
        // payloads.
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        // An integer shifted right by a random amount and divided by a power of ten of up to 10^17
        // gives short decimal fractions like those found in tables.
        values.push_back(static_cast<double>(random() >> (random() % 64)) / std::pow(10.0, random() % 18));
    }
    QString text;
    for (const double value : values) {
        // Each value is also written negated, which covers -0.0, negative infinity and
        // sign-flipped NaNs.
        for (const double signedValue : {value, -value}) {
            setNumberText(text, signedValue);
            ASSERT_EQ(text, qtShortest(signedValue)) << "bits of the value: " << std::hex
                                                     << std::bit_cast<quint64>(signedValue);
        }
    }
}

TEST(ReusedTextTest, IntegersAndBytesAsQtWritesThem)
{
    QString text;
    for (const qint64 value : {Q_INT64_C(0), Q_INT64_C(-1), Q_INT64_C(42), std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::max()}) {
        setNumberText(text, value);
        EXPECT_EQ(text, QString::number(value));
    }
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(static_cast<char>(i));
    setLatin1Text(text, everyByte.constData(), everyByte.size());
    EXPECT_EQ(text, QString::fromLatin1(everyByte));
    // setAsciiText returns false when any byte is above 0x7F, as in UTF-8 text.
    EXPECT_FALSE(setAsciiText(text, everyByte.constData(), everyByte.size())) << "bytes above 0x7F are not ASCII";
    const QByteArray utf8 = QStringLiteral("Grüße").toUtf8();
    EXPECT_FALSE(setAsciiText(text, utf8.constData(), utf8.size()));
    // The first 128 bytes are all ASCII, so the call succeeds and the text equals the Latin-1
    // reading.
    EXPECT_TRUE(setAsciiText(text, everyByte.constData(), 128));
    EXPECT_EQ(text, QString::fromLatin1(everyByte.left(128)));
}

TEST(ReusedTextTest, StorageIsKeptUnlessSharedAndSharedCopiesStayUnchanged)
{
    QString text;
    setLatin1Text(text, "a text long enough for later values", 35);
    const QChar *storage = text.constData();
    setNumberText(text, Q_INT64_C(12345));
    EXPECT_EQ(text, QStringLiteral("12345"));
    // The 35-character storage is large enough for "12345" and is not shared, so the same buffer
    // is reused.
    EXPECT_EQ(text.constData(), storage) << "nothing else held the string";

    // The copy shares storage with text, so the next write must not write into it.
    const QString handedOut = text;
    setNumberText(text, 0.5);
    EXPECT_EQ(text, QStringLiteral("0.5"));
    EXPECT_EQ(handedOut, QStringLiteral("12345")) << "a copy given out keeps its value";
    EXPECT_TRUE(setAsciiText(text, "later", 5));
    EXPECT_EQ(handedOut, QStringLiteral("12345"));
    EXPECT_EQ(text, QStringLiteral("later"));
}
