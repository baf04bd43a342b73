// Unique names for taken table and column names, and the small list helpers beside them.
#include "db/UDBObjectFactory.h"

#include <gtest/gtest.h>

TEST(MakeUniqueName, Cases)
{
    struct Case {
        QString name;
        int maxLength, suffixRoom;
        QString result;
    };
    const QString name29 = QStringLiteral("abcdefghijklmnopqrstuvwxyz_12");
    const QString head26 = name29.left(26);
    const Case cases[] = {
        {QStringLiteral("Categories"), 30, 4, QStringLiteral("Categories_1")},
        {name29, 30, 4, head26 + QStringLiteral("_13")},
        // A tail that is not "_" + a number is replaced by "_1".
        {head26 + QStringLiteral("xyz"), 30, 4, head26 + QStringLiteral("_1")},
        {head26 + QStringLiteral("_ab"), 30, 4, head26 + QStringLiteral("_1")},
        {head26 + QStringLiteral("_"), 30, 4, head26 + QStringLiteral("_1")},
        {head26 + QStringLiteral("_-5"), 30, 4, head26 + QStringLiteral("_1")},
        // Exactly at the limit the name is kept whole.
        {head26, 30, 4, head26 + QStringLiteral("_1")},
        {QString(), 30, 4, QStringLiteral("_1")},
        // No room at all: the whole name is the tail.
        {QStringLiteral("_7"), 4, 4, QStringLiteral("_8")},
        {QStringLiteral("ab"), 2, 5, QStringLiteral("_1")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MakeUniqueName(c.name, c.maxLength, c.suffixRoom), c.result)
            << c.name.toStdString();
}

TEST(MakeUniqueName, RepeatedCallsReachAFreeName)
{
    // Long names keep their length and count up; the caller's loop always ends.
    QStringList taken;
    const QString base = QStringLiteral("A_very_long_column_name_of_64_characters_that_must_be_shortened_");
    QString candidate = base;
    for (int i = 0; i < 12; ++i) {
        taken.append(candidate);
        candidate = MakeUniqueName(candidate, 64, 4);
        EXPECT_LE(candidate.size(), 64);
        EXPECT_FALSE(taken.contains(candidate)) << candidate.toStdString();
    }
    EXPECT_EQ(candidate, base.left(60) + QStringLiteral("_12"));
}

TEST(LastIndexOf, CaseSensitiveLastMatch)
{
    const QStringList list{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("a"),
                           QStringLiteral("b")};
    EXPECT_EQ(LastIndexOf(QStringLiteral("a"), list), 2);
    EXPECT_EQ(LastIndexOf(QStringLiteral("B"), list), 1);
    EXPECT_EQ(LastIndexOf(QStringLiteral("A"), list), -1);
    EXPECT_EQ(LastIndexOf(QStringLiteral("a"), {}), -1);
}

TEST(UnquoteAll, RemovesOnlyEnclosingPairs)
{
    QStringList list{QStringLiteral("\"a b\""), QStringLiteral("plain"), QStringLiteral("\""),
                     QStringLiteral("\"\""), QStringLiteral("\"half"), QStringLiteral("'single'"),
                     QStringLiteral("\"in\"ner\"")};
    UnquoteAll(list, QLatin1Char('"'));
    const QStringList expected{QStringLiteral("a b"), QStringLiteral("plain"), QStringLiteral("\""),
                               QString(), QStringLiteral("\"half"), QStringLiteral("'single'"),
                               QStringLiteral("in\"ner")};
    EXPECT_EQ(list, expected);
}
