/*
 * Checks how TFieldTypeCodeMap turns field type names into Access column type texts once a kind is
 * chosen, and that it gives empty text while no type list is chosen.
 */
#include "ddl/UFieldTypeCodeMap.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldTypeCodeMap, AccessTypeTexts)
{
    TFieldTypeCodeMap map;
    map.SetKind(QStringLiteral("Access"));
    // Each pair is a field type name and the Access text expected for it; the groups below show
    // the lenient name matching and the fallbacks.
    const std::pair<const char *, const char *> cases[] = {
        {"ftInteger", "integer"},       {"ftLargeint", "number"},     {"ftBytes", "longbinary"},
        {"ftBoolean", "yesno"},         {"ftString", "text(255)"},    {"ftDateTime", "datetime"},
        {"ftDate", "date"},             {"ftTime", "time"},           {"ftTimeStamp", "timestamp"},
        {"ftFloat", "number"},          {"ftBlob", "longbinary"},     {"ftWideString", "text(255)"},
        {"ftMemo", "memo"},             {"ftUnknown", "text(255)"},
        // The prefix and the case do not matter.
        {"memo", "memo"},               {"FTSTRING", "text(255)"},
        // Types without an entry of their own take the "unknown" entry.
        {"ftSmallint", "text(255)"},    {"ftAutoInc", "text(255)"},   {"ftFMTBcd", "text(255)"},
        {"ftNoSuchType", "text(255)"},
        // Large objects never shrink to a 255-character column.
        {"ftWideMemo", "memo"},         {"ftFmtMemo", "memo"},        {"ftOraClob", "memo"},
        {"ftGraphic", "longbinary"},    {"ftVarBytes", "longbinary"}, {"ftOraBlob", "longbinary"},
    };
    // The name is streamed with each failure so the report shows which input gave the wrong text.
    for (const auto &[name, text] : cases)
        EXPECT_EQ(map.GetTypeText(QString::fromUtf8(name)).toStdString(), text) << name;
}

TEST(FieldTypeCodeMap, NoListSelectedGivesEmptyText)
{
    TFieldTypeCodeMap map;
    EXPECT_TRUE(map.GetTypeText(QStringLiteral("ftString")).isEmpty());
    map.SetKind(QStringLiteral("Access"));
    // Setting Sqlite after Access leaves empty text again, so the later SetKind replaces the
    // earlier choice instead of keeping the Access list.
    map.SetKind(QStringLiteral("Sqlite"));
    EXPECT_TRUE(map.GetTypeText(QStringLiteral("ftString")).isEmpty());
}

} // namespace
