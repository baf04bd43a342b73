/*
 * Checks how TDBToDBSessionObjectFactory turns session extensions, convert types, source and dest
 * types and role names into objects, error messages and dialog pages. SetUp registers a TProbe
 * creator in TRttiUtil under the qualified name of every expected class, and a plain QObject
 * creator for every page class. Each created object records the class name it was made under and
 * its text arguments, so each test compares a Describe string such as
 * "TShowDataSourceUIPackage(Table_Origin)". TearDown clears the registry so no test sees another's
 * registrations. The last fixture writes small session files to a temporary folder and checks
 * which convert type ReadSessionTypeOptions reads from them.
 */
#include "session/UDBToDBSessionObjectFactory.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for every class the factory creates by name: it remembers under which name it was
// created and with which arguments.
class TProbe : public TObject
{
public:
    // Name keeps everything after the first '.', so "UTableDestOptions.TTableDestOptions" gives
    // "TTableDestOptions". The text arguments are kept, and so is the options pointer from the
    // creation arguments.
    TProbe(const QString &QualifiedName, const TCreateArgs &Args)
        : Name(QualifiedName.section(QLatin1Char('.'), 1)), Texts(Args.Texts), Options(Args.Options)
    {
    }
    // Builds the form the tests compare, for example
    // "TNItemSourceSetUIPackage(Table,SetTypeNTo1)". With no texts it is "TTableDestOptions()".
    QString Describe() const { return Name + QLatin1Char('(') + Texts.join(QLatin1Char(',')) + QLatin1Char(')'); }

    QString Name;
    QStringList Texts;
    // Checked by identity in SetObjectsOfNToNAreBuiltOnTheTypeOptions, to see which type options
    // object the factory passed in.
    const TObject *Options;
};

// Class names without their leading "T", which SetUp adds. They are spelled exactly as the factory
// looks them up, including "Fileds".
const char *const kObjectClasses[] = {
    "TableSourceUIPackage", "TableSourceOptions", "TableSourceController", "QuerySourceUIPackage",
    "QuerySourceOptions", "QuerySourceController", "ShowDataSourceUIPackage",
    "ShowDataSourceController", "SchemaChoiceUIPackage", "SchemaChoiceOptions",
    "SchemaChoiceController", "TableDestUIPackage", "TableDestOptions", "TableDestController",
    "SchemaContainUIPackage", "SchemaContainOptions", "SchemaContainController",
    "NItemSourceSetUIPackage", "NItemDestSetUIPackage", "1ItemSourceSetOptions",
    "NItemSourceSetOptions", "1ItemDestSetOptions", "NItemDestSetOptions",
    "1ItemSourceSetController", "NItemSourceSetController", "1ItemDestSetController",
    "NItemDestSetController", "ConvertExecuteUIPackage", "NItemConvertExecuteUIPackage",
    "ConvertSessionExecuteController", "NItemConvertSessionExecuteController",
    "NullItemMapUIPackage", "ItemMapUIPackage", "1To1ItemMapOptions", "NTo1ItemMapOptions",
    "NToNItemMapOptions", "NullItemMapController", "NToNItemMapController", "ConvertUIPackage",
    "BatchConvertUIPackage", "GridPreviewUIPackage", "PartUIPackage", "GridPreviewController",
    "NullPreviewController", "FieldMapUIPackage", "TableFieldMapController",
    "NullFieldMapController", "TableItemMapSourceColumnOptions", "TableItemMapDestColumnOptions",
    "TableItemMapSourceColumnController", "TableItemMapDestColumnController",
    "TableItemMapFiledsConfigColumnController"};

// Page classes are registered as components rather than objects, because NewDialog returns a
// QObject parented to an owner.
const char *const kPageClasses[] = {"OpenTableDlg",      "OpenQueryDlg",          "SelectSourceDBSchemaDlg",
                                    "SetTableDlg",       "SelectDestDBSchemaDlg", "PreviewSummaryDlg",
                                    "SimpleSummaryDlg",  "OutputAllDlg",          "OutputDlg"};

// Returns the message of a thrown Exception, or "<no error>" when the action returns normally.
// Exceptions of any other type are not caught and pass on to the test.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// An empty pointer gives "<null>". Any other object is cast to TProbe, which holds only while
// every registered creator is the one set up in SetUp.
QString Describe(const std::unique_ptr<TObject> &object)
{
    if (!object)
        return QStringLiteral("<null>");
    return TRttiUtil::CastTo<TProbe>(object.get())->Describe();
}

class SessionObjectFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : kObjectClasses) {
            // The unqualified name "T" + entry is turned into the qualified name that the
            // factory's lookup uses at creation time.
            const QString qualified = TRttiUtil::QualifiedNameOf(QLatin1Char('T') + QLatin1String(name));
            // The lambda captures qualified by value, because the loop variable does not outlive
            // the loop but the creator stays in the registry.
            TRttiUtil::RegisterClass(qualified, [qualified](const TCreateArgs &Args) {
                return std::make_unique<TProbe>(qualified, Args);
            });
        }
        for (const char *name : kPageClasses) {
            const QString qualified = TRttiUtil::QualifiedNameOf(QLatin1Char('T') + QLatin1String(name));
            // Each page is a plain QObject owned by Owner, with its objectName set to the
            // unqualified class name. DialogsByItemTypeAndPageRole reads that name to see which
            // page was made.
            TRttiUtil::RegisterComponentClass(qualified, [qualified](QObject *Owner) {
                auto *page = new QObject(Owner);
                page->setObjectName(qualified.section(QLatin1Char('.'), 1));
                return page;
            });
        }
    }
    // Clearing the registry after each test keeps registrations from carrying over to the next
    // test.
    void TearDown() override { TRttiUtil::Clear(); }

    // Builds type options from a convert type name alone, as the factory receives them. For
    // "TableToTableSet" the factory's own messages show SourceType Table and DestType TableSet.
    static std::unique_ptr<TConvertTypeOptions> Type(const char *ConvertType)
    {
        return TConvertTypeOptions::CreateFromConvertType(QString::fromLatin1(ConvertType));
    }

    TDBToDBSessionObjectFactory Factory;
};

TEST_F(SessionObjectFactoryTest, SessionFilesAreRecognisedByTheirExactExtension)
{
    // The match is on the exact lowercase extension. A dot in a folder name, as in "dir.x/b.ulq",
    // does not get in the way.
    for (const char *name : {"a.uld", "dir.x/b.ulq", "c.uls", "d.ula"})
        EXPECT_TRUE(Factory.IsSessionFile(QString::fromLatin1(name))) << name;
    // Upper case, a longer extension, a bare "uld" and a trailing dot are all rejected.
    for (const char *name : {"a.ULD", "a.uldx", "a.txt", "uld", "a."})
        EXPECT_FALSE(Factory.IsSessionFile(QString::fromLatin1(name))) << name;
}

TEST_F(SessionObjectFactoryTest, EachConvertTypeHasItsExtensionAndFileSettings)
{
    struct Row
    {
        const char *Ext, *ConvertType, *RegistryKey, *FileFilter, *FileExt;
    };
    const Row rows[] = {
        {".uld", "TableToTable", "TableSessions", "Import From Table Session(*.uld)|*.uld", "uld"},
        {".ulq", "QueryToTable", "QuerySessions", "Import From Query Session(*.ulq)|*.ulq", "ulq"},
        {".ula", "TableSetToTableSet", "AllSessions", "Batch Table Import Session(*.ula)|*.ula", "ula"},
        {".uls", "TableSetToTable", "SimilarTablesSessions",
         "Similar Tables To 1 Table Import Session(*.uls)|*.uls", "uls"},
    };
    for (const Row &row : rows) {
        // Each extension maps to one convert type, and that convert type then gives the registry
        // key, the filter, the extension without its dot and the "Load" section.
        EXPECT_EQ(Factory.GetConvertTypeByExt(QString::fromLatin1(row.Ext)), QString::fromLatin1(row.ConvertType));
        const TSessionFileSetting setting = Factory.GetSessionFileSetting(QString::fromLatin1(row.ConvertType));
        EXPECT_EQ(setting.RegistryKey, QString::fromLatin1(row.RegistryKey));
        EXPECT_EQ(setting.FileFilter, QString::fromLatin1(row.FileFilter));
        EXPECT_EQ(setting.FileExt, QString::fromLatin1(row.FileExt));
        EXPECT_EQ(setting.SectionName, QStringLiteral("Load"));
    }
    EXPECT_TRUE(Factory.GetConvertTypeByExt(QStringLiteral(".txt")).isEmpty());
    // A convert type with no session file setting gives a default-constructed setting rather than
    // an error.
    EXPECT_EQ(Factory.GetSessionFileSetting(QStringLiteral("TableToTxt")), TSessionFileSetting());
}

TEST_F(SessionObjectFactoryTest, FileTypesAndItemCaptions)
{
    for (const char *type : {"Txt", "Csv", "Tsv", "Ini", "Excel", "Xml", "Json", "Rdf"})
        EXPECT_TRUE(TConvertSessionObjectFactory::IsFileType(QString::fromLatin1(type))) << type;
    for (const char *type : {"Table", "Query", "TableSet", "csv", "SelectFile"})
        EXPECT_FALSE(TConvertSessionObjectFactory::IsFileType(QString::fromLatin1(type))) << type;
    EXPECT_EQ(TConvertSessionObjectFactory::GetItemsCaption(QStringLiteral("TableSet")), QStringLiteral("tables"));
    EXPECT_EQ(TConvertSessionObjectFactory::GetItemsCaption(QStringLiteral("MongoCollectionSet")),
              QStringLiteral("collections"));
    // The caption depends on the kind of set: tables for TableSet, collections for
    // MongoCollectionSet and files for TxtSet.
    EXPECT_EQ(TConvertSessionObjectFactory::GetItemsCaption(QStringLiteral("TxtSet")), QStringLiteral("files"));
}

TEST_F(SessionObjectFactoryTest, EveryRegisteredRoleCreatesItsClass)
{
    struct Row
    {
        bool Source;
        const char *Type, *Role, *Created;
    };
    // "Table" and "Query" give show-data wrappers that carry the matching "_Origin" type as their
    // text. The "_Origin" types themselves give the plain page classes. Both Table and
    // Table_Origin give TTableSourceOptions.
    const Row rows[] = {
        {true, "Table_Origin", "SourceUIPackage", "TTableSourceUIPackage()"},
        {true, "Table_Origin", "SourceOptions", "TTableSourceOptions()"},
        {true, "Table_Origin", "SourceController", "TTableSourceController()"},
        {true, "Query_Origin", "SourceUIPackage", "TQuerySourceUIPackage()"},
        {true, "Query_Origin", "SourceOptions", "TQuerySourceOptions()"},
        {true, "Query_Origin", "SourceController", "TQuerySourceController()"},
        {true, "Table", "SourceUIPackage", "TShowDataSourceUIPackage(Table_Origin)"},
        {true, "Table", "SourceOptions", "TTableSourceOptions()"},
        {true, "Table", "SourceController", "TShowDataSourceController(Table_Origin)"},
        {true, "Query", "SourceUIPackage", "TShowDataSourceUIPackage(Query_Origin)"},
        {true, "Query", "SourceOptions", "TQuerySourceOptions()"},
        {true, "Query", "SourceController", "TShowDataSourceController(Query_Origin)"},
        {true, "Table", "SourceSetChoiceUIPackage", "TSchemaChoiceUIPackage()"},
        {true, "Table", "SourceSetChoiceOptions", "TSchemaChoiceOptions()"},
        {true, "Table", "SourceSetChoiceController", "TSchemaChoiceController()"},
        {false, "Table", "DestUIPackage", "TTableDestUIPackage()"},
        {false, "Table", "DestOptions", "TTableDestOptions()"},
        {false, "Table", "DestController", "TTableDestController()"},
        {false, "Table", "DestSetContainUIPackage", "TSchemaContainUIPackage()"},
        {false, "Table", "DestSetContainOptions", "TSchemaContainOptions()"},
        {false, "Table", "DestSetContainController", "TSchemaContainController()"},
    };
    for (const Row &row : rows) {
        const QString type = QString::fromLatin1(row.Type);
        const QString role = QString::fromLatin1(row.Role);
        // The Source flag decides which side's table is searched. The same type with a role from
        // the wrong side fails, as LookUpFailuresNameTypeAndRole shows.
        const auto object = row.Source ? Factory.NewSourceObject(type, role) : Factory.NewDestObject(type, role);
        EXPECT_EQ(Describe(object), QString::fromLatin1(row.Created)) << row.Type << " " << row.Role;
    }
}

// Each named method has to give the same class as the role string it stands for in
// EveryRegisteredRoleCreatesItsClass.
TEST_F(SessionObjectFactoryTest, NamedRoleOperationsUseTheirRoles)
{
    const QString table = QStringLiteral("Table");
    EXPECT_EQ(Describe(Factory.NewSourceOptions(table)), QStringLiteral("TTableSourceOptions()"));
    EXPECT_EQ(Describe(Factory.NewSourceUIPackage(table)), QStringLiteral("TShowDataSourceUIPackage(Table_Origin)"));
    EXPECT_EQ(Describe(Factory.NewSourceController(QStringLiteral("Query"))),
              QStringLiteral("TShowDataSourceController(Query_Origin)"));
    EXPECT_EQ(Describe(Factory.NewSourceSetChoiceUIPackage(table)), QStringLiteral("TSchemaChoiceUIPackage()"));
    EXPECT_EQ(Describe(Factory.NewSourceSetChoiceOptions(table)), QStringLiteral("TSchemaChoiceOptions()"));
    EXPECT_EQ(Describe(Factory.NewSourceSetChoiceController(table)), QStringLiteral("TSchemaChoiceController()"));
    EXPECT_EQ(Describe(Factory.NewDestUIPackage(table)), QStringLiteral("TTableDestUIPackage()"));
    EXPECT_EQ(Describe(Factory.NewDestOptions(table)), QStringLiteral("TTableDestOptions()"));
    EXPECT_EQ(Describe(Factory.NewDestController(table)), QStringLiteral("TTableDestController()"));
    EXPECT_EQ(Describe(Factory.NewDestSetContainUIPackage(table)), QStringLiteral("TSchemaContainUIPackage()"));
    EXPECT_EQ(Describe(Factory.NewDestSetContainOptions(table)), QStringLiteral("TSchemaContainOptions()"));
    EXPECT_EQ(Describe(Factory.NewDestSetContainController(table)), QStringLiteral("TSchemaContainController()"));
}

TEST_F(SessionObjectFactoryTest, LookUpFailuresNameTypeAndRole)
{
    struct Row
    {
        // A std::function lets each row hold a different factory call and still share one loop.
        std::function<void(const TDBToDBSessionObjectFactory &)> Call;
        const char *Message;
    };
    const Row rows[] = {
        {[](const auto &f) { f.NewSourceOptions(QStringLiteral("Csv")); },
         "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error SourceType/ClassType: Csv/SourceOptions"},
        {[](const auto &f) { f.NewSourceOptions(QStringLiteral("table")); },
         "<no error>"},
        {[](const auto &f) { f.NewDestOptions(QStringLiteral("TableSet")); },
         "TConvertSessionObjectFactory.GetDestTypeClass Result Empty Error DestType/ClassType: TableSet/DestOptions"},
        {[](const auto &f) { f.GetSourceTypeClass(QStringLiteral("Table"), QStringLiteral("DestOptions")); },
         "TConvertSessionObjectFactory.GetSourceTypeClass TryGetValue False Error SourceType/ClassType: Table/DestOptions"},
        {[](const auto &f) { f.GetDestTypeClass(QStringLiteral("Table"), QStringLiteral("SourceOptions")); },
         "TConvertSessionObjectFactory.GetDestTypeClass TryGetValue False Error DestType/ClassType: Table/SourceOptions"},
        {[](const auto &f) { f.NewSourceSetChoiceOptions(QStringLiteral("Query")); },
         "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error SourceType/ClassType: Query/SourceSetChoiceOptions"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MessageOf([&] { row.Call(Factory); }), QString::fromLatin1(row.Message));
}

TEST_F(SessionObjectFactoryTest, UnregisteredClassFailsAtCreation)
{
    // Clearing the registry inside the test leaves the factory's own mapping intact. The failure
    // therefore comes only at creation, and it names the fully qualified class.
    TRttiUtil::Clear();
    EXPECT_EQ(MessageOf([&] { Factory.NewDestOptions(QStringLiteral("Table")); }),
              QStringLiteral("Can not find class type: UTableDestOptions.TTableDestOptions"));
}

TEST_F(SessionObjectFactoryTest, ShapeDecidesTheSetObjects)
{
    using Op = std::function<std::unique_ptr<TObject>(const TDBToDBSessionObjectFactory &, const TConvertTypeOptions &)>;
    struct Row
    {
        const char *Name;
        Op Call;
        const char *OneToOne, *NToOne, *NToN;
    };
    const Row rows[] = {
        {"NewSourceAreaUIPackage", [](const auto &f, const auto &t) { return f.NewSourceAreaUIPackage(t); },
         "TShowDataSourceUIPackage(Table_Origin)", "TNItemSourceSetUIPackage(Table,SetTypeNTo1)",
         "TNItemSourceSetUIPackage(Table,SetTypeNToN)"},
        {"NewDestAreaUIPackage", [](const auto &f, const auto &t) { return f.NewDestAreaUIPackage(t); },
         "TTableDestUIPackage()", "TTableDestUIPackage()", "TNItemDestSetUIPackage(Table)"},
        {"NewSourceSetOptions", [](const auto &f, const auto &t) { return f.NewSourceSetOptions(t); },
         "T1ItemSourceSetOptions(Table)", "TNItemSourceSetOptions(Table,SetTypeNTo1)",
         "TNItemSourceSetOptions(Table,SetTypeNToN)"},
        {"NewDestSetOptions", [](const auto &f, const auto &t) { return f.NewDestSetOptions(t); },
         "T1ItemDestSetOptions(Table)", "T1ItemDestSetOptions(Table)", "TNItemDestSetOptions(Table)"},
        {"NewSourceSetController", [](const auto &f, const auto &t) { return f.NewSourceSetController(t); },
         "T1ItemSourceSetController(Table)", "TNItemSourceSetController(Table,SetTypeNTo1)",
         "TNItemSourceSetController(Table,SetTypeNToN)"},
        {"NewDestSetController", [](const auto &f, const auto &t) { return f.NewDestSetController(t); },
         "T1ItemDestSetController(Table)", "T1ItemDestSetController(Table)", "TNItemDestSetController(Table)"},
        {"NewExecuteUIPackage", [](const auto &f, const auto &t) { return f.NewExecuteUIPackage(t); },
         "TConvertExecuteUIPackage()", "TNItemConvertExecuteUIPackage()", "TNItemConvertExecuteUIPackage()"},
        {"NewExcuteController", [](const auto &f, const auto &t) { return f.NewExcuteController(t); },
         "TConvertSessionExecuteController()", "TNItemConvertSessionExecuteController()",
         "TNItemConvertSessionExecuteController()"},
        {"NewItemMapUIPackage", [](const auto &f, const auto &t) { return f.NewItemMapUIPackage(t); },
         "TNullItemMapUIPackage()", "TNullItemMapUIPackage()", "TItemMapUIPackage()"},
        {"NewItemMapOptions", [](const auto &f, const auto &t) { return f.NewItemMapOptions(t); },
         "T1To1ItemMapOptions()", "TNTo1ItemMapOptions()", "TNToNItemMapOptions()"},
        {"NewItemMapController", [](const auto &f, const auto &t) { return f.NewItemMapController(t); },
         "TNullItemMapController()", "TNullItemMapController()", "TNToNItemMapController()"},
    };
    const auto oneToOne = Type("TableToTable");
    const auto nToOne = Type("TableSetToTable");
    const auto nToN = Type("TableSetToTableSet");
    // TableToTableSet fits none of the three shapes, so the tests expect every method to fail with
    // it, except one.
    const auto noShape = Type("TableToTableSet");
    for (const Row &row : rows) {
        EXPECT_EQ(Describe(row.Call(Factory, *oneToOne)), QString::fromLatin1(row.OneToOne)) << row.Name;
        EXPECT_EQ(Describe(row.Call(Factory, *nToOne)), QString::fromLatin1(row.NToOne)) << row.Name;
        EXPECT_EQ(Describe(row.Call(Factory, *nToN)), QString::fromLatin1(row.NToN)) << row.Name;
        // NewItemMapController alone does not throw for this type. Every other method's message
        // names itself and lists the type options, with nothing after SourceStoreType.
        const QString expected =
            QString::fromLatin1(row.Name) == QLatin1String("NewItemMapController")
                ? QStringLiteral("<no error>")
                : QStringLiteral("TConvertSessionObjectFactory.") + QLatin1String(row.Name)
                      + QStringLiteral(" Error ConvertTypeOptions: ConvertType: TableToTableSet, "
                                       "SourceType: Table, DestType: TableSet, SourceStoreType: ");
        EXPECT_EQ(MessageOf([&] { row.Call(Factory, *noShape); }), expected) << row.Name;
    }
    // Here NewItemMapController gives an empty pointer instead of an exception.
    EXPECT_EQ(Factory.NewItemMapController(*noShape), nullptr);
}

TEST_F(SessionObjectFactoryTest, SetObjectsOfNToNAreBuiltOnTheTypeOptions)
{
    const auto nToN = Type("TableSetToTableSet");
    const auto options = Factory.NewItemMapOptions(*nToN);
    // The created object holds the address of the same TConvertTypeOptions passed in, which shows
    // the factory passes the object itself rather than a copy.
    EXPECT_EQ(TRttiUtil::CastTo<TProbe>(options.get())->Options, nToN.get());
    const auto controller = Factory.NewItemMapController(*nToN);
    EXPECT_EQ(TRttiUtil::CastTo<TProbe>(controller.get())->Options, nToN.get());
}

TEST_F(SessionObjectFactoryTest, QuerySourcesWrapTheQueryPage)
{
    // A query source is also wrapped in a show-data page, and the set options carry "Query" as the
    // source type.
    EXPECT_EQ(Describe(Factory.NewSourceAreaUIPackage(*Type("QueryToTable"))),
              QStringLiteral("TShowDataSourceUIPackage(Query_Origin)"));
    EXPECT_EQ(Describe(Factory.NewSourceSetOptions(*Type("QueryToTable"))),
              QStringLiteral("T1ItemSourceSetOptions(Query)"));
}

TEST_F(SessionObjectFactoryTest, DestinationTypeDecidesPreviewAndFieldMap)
{
    struct Row
    {
        const char *ConvertType, *ConvertUI, *PreviewUI, *PreviewController, *FieldMapUI, *FieldMapController;
    };
    // The destination type decides the preview and the field map. A Table destination gets the
    // grid preview and the table field map. The set destinations get TPartUIPackage and the null
    // controllers. Only TableSetToTableSet gets the batch convert page.
    const Row rows[] = {
        {"TableToTable", "TConvertUIPackage()", "TGridPreviewUIPackage()", "TGridPreviewController()",
         "TFieldMapUIPackage()", "TTableFieldMapController()"},
        {"TableSetToTable", "TConvertUIPackage()", "TGridPreviewUIPackage()", "TGridPreviewController()",
         "TFieldMapUIPackage()", "TTableFieldMapController()"},
        {"TableSetToTableSet", "TBatchConvertUIPackage()", "TPartUIPackage()", "TNullPreviewController()",
         "TPartUIPackage()", "TNullFieldMapController()"},
        {"TableToMongoCollectionSet", "TConvertUIPackage()", "TPartUIPackage()", "TNullPreviewController()",
         "TPartUIPackage()", "TNullFieldMapController()"},
    };
    for (const Row &row : rows) {
        const auto type = Type(row.ConvertType);
        EXPECT_EQ(Describe(Factory.NewConvertUIPackage(*type)), QString::fromLatin1(row.ConvertUI)) << row.ConvertType;
        EXPECT_EQ(Describe(Factory.NewPreviewUIPackage(*type)), QString::fromLatin1(row.PreviewUI)) << row.ConvertType;
        EXPECT_EQ(Describe(Factory.NewPreviewController(*type)), QString::fromLatin1(row.PreviewController))
            << row.ConvertType;
        EXPECT_EQ(Describe(Factory.NewFieldMapUIPackage(*type)), QString::fromLatin1(row.FieldMapUI)) << row.ConvertType;
        EXPECT_EQ(Describe(Factory.NewFieldMapController(*type)), QString::fromLatin1(row.FieldMapController))
            << row.ConvertType;
    }
    // A Txt destination has no field map controller in this factory, so the call throws. The
    // message lists the type options.
    EXPECT_EQ(MessageOf([&] { Factory.NewFieldMapController(*Type("TableToTxt")); }),
              QStringLiteral("TConvertSessionObjectFactory.NewFieldMapController Error ConvertTypeOptions: "
                             "ConvertType: TableToTxt, SourceType: Table, DestType: Txt, SourceStoreType: "));
    // For this factory ShowNullIfColumn reports false.
    EXPECT_FALSE(Factory.ShowNullIfColumn());
}

TEST_F(SessionObjectFactoryTest, ItemMapColumnsExistForTableSetsOnly)
{
    using Op = std::function<std::unique_ptr<TObject>(const TDBToDBSessionObjectFactory &, const QString &)>;
    struct Row
    {
        const char *Name, *Side, *Created;
        Op Call;
    };
    // Each item map column object exists for TableSet only. On failure the message names the
    // method and the side ("SourceType" or "DestType") that was checked.
    const Row rows[] = {
        {"NewItemMapSourceColumnOptions", "SourceType", "TTableItemMapSourceColumnOptions()",
         [](const auto &f, const QString &t) { return f.NewItemMapSourceColumnOptions(t); }},
        {"NewItemMapDestColumnOptions", "DestType", "TTableItemMapDestColumnOptions()",
         [](const auto &f, const QString &t) { return f.NewItemMapDestColumnOptions(t); }},
        {"NewItemMapSourceColumnController", "SourceType", "TTableItemMapSourceColumnController()",
         [](const auto &f, const QString &t) { return f.NewItemMapSourceColumnController(t); }},
        {"NewItemMapDestColumnController", "DestType", "TTableItemMapDestColumnController()",
         [](const auto &f, const QString &t) { return f.NewItemMapDestColumnController(t); }},
        {"NewItemMapFiledsConfigColumnController", "DestType", "TTableItemMapFiledsConfigColumnController()",
         [](const auto &f, const QString &t) { return f.NewItemMapFiledsConfigColumnController(t); }},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(Describe(row.Call(Factory, QStringLiteral("TableSet"))), QString::fromLatin1(row.Created));
        // With "Table" the message starts with TDBToDBSessionObjectFactory, not
        // TConvertSessionObjectFactory, so these checks sit in the subclass.
        EXPECT_EQ(MessageOf([&] { row.Call(Factory, QStringLiteral("Table")); }),
                  QStringLiteral("TDBToDBSessionObjectFactory.") + QLatin1String(row.Name) + QStringLiteral(" Error ")
                      + QLatin1String(row.Side) + QStringLiteral(": Table"));
    }
}

TEST_F(SessionObjectFactoryTest, DialogsByItemTypeAndPageRole)
{
    struct Row
    {
        const char *ItemType, *DlgType, *Page;
    };
    // The page depends on both the item type and the dialog role. Summary pages, for example,
    // differ between Table and the other item types.
    const Row rows[] = {
        {"Table", "Source", "TOpenTableDlg"},
        {"Query", "Source", "TOpenQueryDlg"},
        {"TableSet", "SourceSet", "TSelectSourceDBSchemaDlg"},
        {"Table", "Dest", "TSetTableDlg"},
        {"TableSet", "DestSet", "TSelectDestDBSchemaDlg"},
        {"Table", "Summary", "TPreviewSummaryDlg"},
        {"TableSet", "Summary", "TSimpleSummaryDlg"},
        {"Query", "Summary", "TSimpleSummaryDlg"},
        {"TableSet", "Convert", "TOutputAllDlg"},
        {"Table", "Convert", "TOutputDlg"},
    };
    // The owner is on the stack, and every page is created as its child, so the pages are deleted
    // when the test ends.
    QObject owner;
    for (const Row &row : rows) {
        QObject *page = Factory.NewDialog(QString::fromLatin1(row.ItemType), QString::fromLatin1(row.DlgType), &owner);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(row.Page)) << row.ItemType << "/" << row.DlgType;
        EXPECT_EQ(page->parent(), &owner);
    }
    // A pair the factory does not map throws, and the message names both parts.
    EXPECT_EQ(MessageOf([&] { Factory.NewDialog(QStringLiteral("Query"), QStringLiteral("Dest"), &owner); }),
              QStringLiteral("Error ItemType/DlgType: Query/Dest"));
}

class SessionTypeFromFileTest : public SessionObjectFactoryTest
{
protected:
    // EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's ASSERT macros can only be used in
    // functions that return void.
    QString Write(const QString &Name, const QByteArray &Content)
    {
        const QString path = Dir.filePath(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Content);
        return path;
    }
    // QTemporaryDir removes its folder and the files written to it when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(SessionTypeFromFileTest, FileWithoutSectionsFallsBackToItsExtension)
{
    // The file has no section at all, so the convert type comes from the ".ula" extension.
    const auto options = Factory.ReadSessionTypeOptions(Write(QStringLiteral("x.ula"), "no sections here\r\n"));
    EXPECT_EQ(options->ConvertType, QStringLiteral("TableSetToTableSet"));
    EXPECT_TRUE(options->IsNToN());
}

TEST_F(SessionTypeFromFileTest, OwnSectionWinsOverTheExtension)
{
    // The extension alone would give TableToTable, but the file's own [Load] keys take precedence.
    const auto options = Factory.ReadSessionTypeOptions(
        Write(QStringLiteral("x.uld"), "[Load]\r\nConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"));
    EXPECT_EQ(options->ConvertType, QStringLiteral("QueryToTable"));
}

TEST_F(SessionTypeFromFileTest, SelectedFileTypeReplacesSelectFile)
{
    struct Row
    {
        const char *Content, *DestType;
    };
    // The [Unload] section decides the real destination in place of SelectFile. FileType=CSV gives
    // Txt, a set destination becomes ExcelSet, and Json stays Json.
    const Row rows[] = {
        {"[Unload]\r\nSourceType=Table\r\nDestType=SelectFile\r\nFileType=CSV\r\n", "Txt"},
        {"[Load]\r\nConvertType=TableSetToSelectFileSet\r\nSourceType=TableSet\r\nDestType=SelectFileSet\r\n"
         "[Unload]\r\nDestType=Excel\r\n",
         "ExcelSet"},
        {"[Unload]\r\nSourceType=Table\r\nDestType=SelectFile\r\nFileType=Json\r\n", "Json"},
    };
    for (const Row &row : rows) {
        // ".ulu" is not one of the extensions mapped in
        // EachConvertTypeHasItsExtensionAndFileSettings, so the type here can only come from the
        // file's sections.
        const auto options = Factory.ReadSessionTypeOptions(Write(QStringLiteral("x.ulu"), row.Content));
        EXPECT_EQ(options->DestType, QString::fromLatin1(row.DestType)) << row.Content;
    }
}

} // namespace
