/*
 * Tests how convert type options split a convert type name at "To" into a source and a destination
 * type, derive the 1-to-1, N-to-1 or N-to-N shape from which sides are sets, and save, load,
 * compare and clone those fields. Parameterised cases cover the splits and the choice of section
 * when the options are read from a whole session file. A missing file raises an error, while a
 * file with no usable section yields null.
 */
#include "session/UConvertTypeOptions.h"
#include "util/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A failed open records a test failure but still returns the path, so the read that follows
// reports its own error.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// One row per convert type: the expected source and destination halves and the shape they give.
struct SplitCase
{
    const char *ConvertType;
    const char *SourceType;
    const char *DestType;
    TConvertShape Shape;
};

class ConvertTypeSplit : public ::testing::TestWithParam<SplitCase>
{
};

// Only the convert type is given, so SourceStoreType stays empty. At most one of the three Is*
// checks holds, and for TConvertShape::None all three are false.
TEST_P(ConvertTypeSplit, SplitsAtTheFirstToAndDerivesTheShape)
{
    const SplitCase &c = GetParam();
    const auto options = TConvertTypeOptions::CreateFromConvertType(QString::fromLatin1(c.ConvertType));
    EXPECT_EQ(options->ConvertType, QString::fromLatin1(c.ConvertType));
    EXPECT_EQ(options->SourceType, QString::fromLatin1(c.SourceType));
    EXPECT_EQ(options->DestType, QString::fromLatin1(c.DestType));
    EXPECT_TRUE(options->SourceStoreType.isEmpty());
    EXPECT_EQ(options->Shape(), c.Shape);
    EXPECT_EQ(options->Is1To1(), c.Shape == TConvertShape::OneToOne);
    EXPECT_EQ(options->IsNTo1(), c.Shape == TConvertShape::NToOne);
    EXPECT_EQ(options->IsNToN(), c.Shape == TConvertShape::NToN);
}

// TableToTableSet, a single source into a set, gives None. The Mongo row shows that any item type
// ending in "Set" counts as a set, not only TableSet.
INSTANTIATE_TEST_SUITE_P(
    ConvertTypes, ConvertTypeSplit,
    ::testing::Values(SplitCase{"TableToTable", "Table", "Table", TConvertShape::OneToOne},
                      SplitCase{"QueryToTable", "Query", "Table", TConvertShape::OneToOne},
                      SplitCase{"TableSetToTable", "TableSet", "Table", TConvertShape::NToOne},
                      SplitCase{"TableSetToTableSet", "TableSet", "TableSet", TConvertShape::NToN},
                      SplitCase{"TableToTableSet", "Table", "TableSet", TConvertShape::None},
                      SplitCase{"MongoCollectionSetToTable", "MongoCollectionSet", "Table",
                                TConvertShape::NToOne}));

// A name with no "To" leaves both halves empty rather than putting the whole name in one of them.
TEST(ConvertTypeOptions, WithoutToNeitherTypeIsKnown)
{
    const auto options = TConvertTypeOptions::CreateFromConvertType(QStringLiteral("Table"));
    EXPECT_TRUE(options->SourceType.isEmpty());
    EXPECT_TRUE(options->DestType.isEmpty());
}

// ItemTypeOf drops the trailing "Set", so "MongoCollectionSet" gives "MongoCollection".
TEST(ConvertTypeOptions, ItemTypeIsTheTextBeforeSet)
{
    EXPECT_EQ(TConvertTypeOptions::ItemTypeOf(QStringLiteral("TableSet")), QStringLiteral("Table"));
    EXPECT_EQ(TConvertTypeOptions::ItemTypeOf(QStringLiteral("MongoCollectionSet")),
              QStringLiteral("MongoCollection"));
    EXPECT_TRUE(TConvertTypeOptions::IsSetType(QStringLiteral("TableSet")));
    EXPECT_FALSE(TConvertTypeOptions::IsSetType(QStringLiteral("Table")));
}

// The description lists the fields in a fixed order as "Name: value" pairs joined by ", ".
TEST(ConvertTypeOptions, DescriptionNamesAllFourFields)
{
    auto options = TConvertTypeOptions::CreateFromConvertType(QStringLiteral("QueryToTable"));
    options->SourceStoreType = QStringLiteral("Url");
    EXPECT_EQ(options->GetDescription(),
              QStringLiteral("ConvertType: QueryToTable, SourceType: Query, DestType: Table, "
                             "SourceStoreType: Url"));
    EXPECT_EQ(options->GetDebugInfo(), QStringLiteral("DataConvertModel class TConvertTypeOptions"));
}

// The section name is chosen by the caller. Reading back from the same section gives equal
// options, and SourceStoreType, which the convert type cannot supply, survives too.
TEST(ConvertTypeOptions, SaveAndLoadRoundTripInTheGivenSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.uls"));
    auto saved = TConvertTypeOptions::CreateFromConvertType(QStringLiteral("TableSetToTable"));
    saved->SourceStoreType = QStringLiteral("Url");
    saved->SaveToFile(path, QStringLiteral("Load"));

    TConvertTypeOptions loaded;
    loaded.LoadFromFile(path, QStringLiteral("Load"));
    EXPECT_TRUE(loaded.IsSame(saved.get()));
    EXPECT_EQ(loaded.SourceStoreType, QStringLiteral("Url"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // "SourceStoreType=" does not contain "SourceType=", so each indexOf finds its own key. The
    // checks pin the write order ConvertType, SourceType, DestType, SourceStoreType.
    EXPECT_LT(text.indexOf(QStringLiteral("ConvertType=")), text.indexOf(QStringLiteral("SourceType=")));
    EXPECT_LT(text.indexOf(QStringLiteral("SourceType=")), text.indexOf(QStringLiteral("DestType=")));
    EXPECT_LT(text.indexOf(QStringLiteral("DestType=")), text.indexOf(QStringLiteral("SourceStoreType=")));

    // Reading a section the file lacks is not an error; every field simply comes back empty.
    TConvertTypeOptions other;
    other.LoadFromFile(path, QStringLiteral("Convert"));
    EXPECT_TRUE(other.ConvertType.isEmpty()) << "missing keys read as empty";
}

// Changing only the case of DestType ("Table" to "table") already makes the options differ.
TEST(ConvertTypeOptions, IsSameComparesAllFieldsCaseSensitively)
{
    const auto a = TConvertTypeOptions::CreateFromConvertType(QStringLiteral("TableToTable"));
    auto b = a->Clone();
    EXPECT_TRUE(a->IsSame(b.get()));
    b->DestType = QStringLiteral("table");
    EXPECT_FALSE(a->IsSame(b.get()));
    b = a->Clone();
    b->SourceStoreType = QStringLiteral("Url");
    EXPECT_FALSE(a->IsSame(b.get()));
}

// Clone fills the empty SourceType from the convert type but keeps the DestType that was set by
// hand ("Custom", not "TableSet").
TEST(ConvertTypeOptions, CloneCompletesMissingTypesFromTheConvertType)
{
    TConvertTypeOptions partial;
    partial.ConvertType = QStringLiteral("TableSetToTableSet");
    partial.DestType = QStringLiteral("Custom");
    const auto copy = partial.Clone();
    EXPECT_EQ(copy->SourceType, QStringLiteral("TableSet"));
    EXPECT_EQ(copy->DestType, QStringLiteral("Custom"));
}

// With a null ExpectedConvertType, CreateFromFile must return null instead of raising.
struct FileCase
{
    const char *Name;
    const char *Content;
    const char *ExpectedConvertType; // null: no result
};

class ConvertTypeFromFile : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(ConvertTypeFromFile, ReadsTheFirstKnownSection)
{
    const FileCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("s.uld"), QByteArray(c.Content));
    const auto options = TConvertTypeOptions::CreateFromFile(path);
    if (c.ExpectedConvertType == nullptr) {
        EXPECT_EQ(options, nullptr);
        return;
    }
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->ConvertType, QString::fromLatin1(c.ExpectedConvertType));
}

// Load is preferred over Convert even though Convert comes first in the file. Section names match
// regardless of case, and Unload, Import and Convert are accepted on their own. A known section
// without SourceType, an unknown section and an empty file all give null.
INSTANTIATE_TEST_SUITE_P(
    Sections, ConvertTypeFromFile,
    ::testing::Values(
        FileCase{"LoadBeforeConvert",
                 "[Convert]\r\nConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                 "[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n",
                 "TableToTable"},
        FileCase{"UpperCaseSection",
                 "[LOAD]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n",
                 "TableToTable"},
        FileCase{"UnloadSection",
                 "[Unload]\r\nConvertType=TableToTxt\r\nSourceType=Table\r\nDestType=Txt\r\n",
                 "TableToTxt"},
        FileCase{"ImportSection",
                 "[Import]\r\nConvertType=TxtToTable\r\nSourceType=Txt\r\nDestType=Table\r\n",
                 "TxtToTable"},
        FileCase{"ConvertSection",
                 "[Convert]\r\nConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n",
                 "QueryToTable"},
        FileCase{"NoKnownSection", "[Other]\r\nConvertType=TableToTable\r\n", nullptr},
        FileCase{"MissingSourceType", "[Load]\r\nConvertType=TableToTable\r\nDestType=Table\r\n",
                 nullptr},
        FileCase{"EmptyFile", "", nullptr}),
    [](const ::testing::TestParamInfo<FileCase> &info) { return std::string(info.param.Name); });

// Unlike a file with no usable section, a file that cannot be opened raises, and the message
// starts with the quoted path.
TEST(ConvertTypeOptions, UnreadableSessionFileRaises)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.uld"));
    try {
        TConvertTypeOptions::CreateFromFile(missing);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"") + missing))
            << e.message().toStdString();
    }
}

} // namespace
