/*
 * Fills the base factory's registries for database conversions and supplies the parts the base
 * leaves open. The constructor runs Initialize, which calls the three overrides that register file
 * extensions, session-file settings and role classes. After that, every lookup by extension,
 * convert type, or type and role is answered by the base from these registrations. Item-map column
 * objects exist only for the type "TableSet". Wizard pages come from a fixed table that is
 * searched before the base's own pages.
 */
#include "session/UDBToDBSessionObjectFactory.h"

#include "session/options/USessionOptionsClassInit.h"
#include "util/Exception.h"

namespace {

const QString kTableSetType = QStringLiteral("TableSet");
const QString kSourceSide = QStringLiteral("SourceType");
const QString kDestSide = QStringLiteral("DestType");

// One row of the page table: the page role, the item type, and the page class name without its
// leading "T".
struct TPageRegistration
{
    const char *DlgType;
    const char *ItemType;
    const char *ClassName;
};

// There is no row for a "Query" destination or a query set, so such requests go to the base.
const TPageRegistration kPages[] = {
    {"Source", "Table", "OpenTableDlg"},
    {"Source", "Query", "OpenQueryDlg"},
    {"SourceSet", "TableSet", "SelectSourceDBSchemaDlg"},
    {"Dest", "Table", "SetTableDlg"},
    {"DestSet", "TableSet", "SelectDestDBSchemaDlg"},
};

} // namespace

TDBToDBSessionObjectFactory::TDBToDBSessionObjectFactory()
{
    // Initialize is called here rather than in the base constructor: during the base constructor
    // the virtual Init and Register calls would not reach this class's overrides.
    Initialize();
}

void TDBToDBSessionObjectFactory::InitFileExtensions()
{
    // Extensions keep their leading point because the base compares extensions with the point,
    // case-sensitively, so ".ULD" is not recognised.
    RegisterFileExtension(QStringLiteral(".uld"), QStringLiteral("TableToTable"));
    RegisterFileExtension(QStringLiteral(".ulq"), QStringLiteral("QueryToTable"));
    RegisterFileExtension(QStringLiteral(".uls"), QStringLiteral("TableSetToTable"));
    RegisterFileExtension(QStringLiteral(".ula"), QStringLiteral("TableSetToTableSet"));
}

void TDBToDBSessionObjectFactory::InitSessionFileSettings()
{
    // All four kinds use the "Load" section, the first one CreateFromFile looks for.
    const QString section = QStringLiteral("Load");
    RegisterSessionFileSetting(QStringLiteral("TableToTable"),
                               {QStringLiteral("TableSessions"),
                                QStringLiteral("Import From Table Session(*.uld)|*.uld"),
                                QStringLiteral("uld"), section});
    RegisterSessionFileSetting(QStringLiteral("QueryToTable"),
                               {QStringLiteral("QuerySessions"),
                                QStringLiteral("Import From Query Session(*.ulq)|*.ulq"),
                                QStringLiteral("ulq"), section});
    RegisterSessionFileSetting(QStringLiteral("TableSetToTableSet"),
                               {QStringLiteral("AllSessions"),
                                QStringLiteral("Batch Table Import Session(*.ula)|*.ula"),
                                QStringLiteral("ula"), section});
    RegisterSessionFileSetting(
        QStringLiteral("TableSetToTable"),
        {QStringLiteral("SimilarTablesSessions"),
         QStringLiteral("Similar Tables To 1 Table Import Session(*.uls)|*.uls"),
         QStringLiteral("uls"), section});
}

void TDBToDBSessionObjectFactory::RegisterClasses()
{
    // The types with "_Origin" name the plain source pages; the plain types wrap them in a data
    // preview, which builds its inner page from the "_Origin" registration.
    const QString tableOrigin = QStringLiteral("Table_Origin");
    const QString queryOrigin = QStringLiteral("Query_Origin");
    const QString table = QStringLiteral("Table");
    const QString query = QStringLiteral("Query");

    RegisterSourceClass(tableOrigin, QStringLiteral("SourceUIPackage"),
                        QStringLiteral("TableSourceUIPackage"));
    RegisterSourceClass(tableOrigin, QStringLiteral("SourceOptions"),
                        QStringLiteral("TableSourceOptions"));
    RegisterSourceClass(tableOrigin, QStringLiteral("SourceController"),
                        QStringLiteral("TableSourceController"));
    RegisterSourceClass(queryOrigin, QStringLiteral("SourceUIPackage"),
                        QStringLiteral("QuerySourceUIPackage"));
    RegisterSourceClass(queryOrigin, QStringLiteral("SourceOptions"),
                        QStringLiteral("QuerySourceOptions"));
    RegisterSourceClass(queryOrigin, QStringLiteral("SourceController"),
                        QStringLiteral("QuerySourceController"));

    // Plain Table and Query share the ShowData package and controller and differ only in their
    // options class, the same class their _Origin types use.
    RegisterSourceClass(table, QStringLiteral("SourceUIPackage"),
                        QStringLiteral("ShowDataSourceUIPackage"));
    RegisterSourceClass(table, QStringLiteral("SourceOptions"),
                        QStringLiteral("TableSourceOptions"));
    RegisterSourceClass(table, QStringLiteral("SourceController"),
                        QStringLiteral("ShowDataSourceController"));
    RegisterSourceClass(query, QStringLiteral("SourceUIPackage"),
                        QStringLiteral("ShowDataSourceUIPackage"));
    RegisterSourceClass(query, QStringLiteral("SourceOptions"),
                        QStringLiteral("QuerySourceOptions"));
    RegisterSourceClass(query, QStringLiteral("SourceController"),
                        QStringLiteral("ShowDataSourceController"));

    // The set-choice roles are registered only for "Table"; asking them for "Query" raises in the
    // base lookup, since that type has no entry under those roles.
    RegisterSourceClass(table, QStringLiteral("SourceSetChoiceUIPackage"),
                        QStringLiteral("SchemaChoiceUIPackage"));
    RegisterSourceClass(table, QStringLiteral("SourceSetChoiceOptions"),
                        QStringLiteral("SchemaChoiceOptions"));
    RegisterSourceClass(table, QStringLiteral("SourceSetChoiceController"),
                        QStringLiteral("SchemaChoiceController"));

    // "Table" is the only destination type here; any other destination type raises in the class
    // lookup.
    RegisterDestClass(table, QStringLiteral("DestUIPackage"), QStringLiteral("TableDestUIPackage"));
    RegisterDestClass(table, QStringLiteral("DestOptions"), QStringLiteral("TableDestOptions"));
    RegisterDestClass(table, QStringLiteral("DestController"),
                      QStringLiteral("TableDestController"));
    RegisterDestClass(table, QStringLiteral("DestSetContainUIPackage"),
                      QStringLiteral("SchemaContainUIPackage"));
    RegisterDestClass(table, QStringLiteral("DestSetContainOptions"),
                      QStringLiteral("SchemaContainOptions"));
    RegisterDestClass(table, QStringLiteral("DestSetContainController"),
                      QStringLiteral("SchemaContainController"));

    RegisterSessionOptionsClasses();
}

std::unique_ptr<TObject>
TDBToDBSessionObjectFactory::NewFieldMapController(const TConvertTypeOptions &TypeOptions) const
{
    // Only the exact type "Table" takes the table controller; "TableSet" and every other
    // destination go to the base implementation.
    if (TypeOptions.DestType == QLatin1String("Table"))
        return NewByClassName(QStringLiteral("TableFieldMapController"));
    return TConvertSessionObjectFactory::NewFieldMapController(TypeOptions);
}

std::unique_ptr<TObject> TDBToDBSessionObjectFactory::NewTableSetColumnObject(
    const QString &Type, const QString &Operation, const QString &Side, const QString &ClassName)
{
    // The check is exact, so even the item type raises, for example
    // "TDBToDBSessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: Table".
    if (Type != kTableSetType)
        throw Exception(QStringLiteral("TDBToDBSessionObjectFactory.") + Operation
                        + QStringLiteral(" Error ") + Side + QStringLiteral(": ") + Type);
    // Type serves only the check; the caller fixes the class.
    return NewByClassName(ClassName);
}

std::unique_ptr<TObject>
TDBToDBSessionObjectFactory::NewItemMapSourceColumnOptions(const QString &Type) const
{
    return NewTableSetColumnObject(Type, QStringLiteral("NewItemMapSourceColumnOptions"),
                                   kSourceSide, QStringLiteral("TableItemMapSourceColumnOptions"));
}

std::unique_ptr<TObject>
TDBToDBSessionObjectFactory::NewItemMapDestColumnOptions(const QString &Type) const
{
    return NewTableSetColumnObject(Type, QStringLiteral("NewItemMapDestColumnOptions"), kDestSide,
                                   QStringLiteral("TableItemMapDestColumnOptions"));
}

std::unique_ptr<TObject>
TDBToDBSessionObjectFactory::NewItemMapSourceColumnController(const QString &Type) const
{
    return NewTableSetColumnObject(Type, QStringLiteral("NewItemMapSourceColumnController"),
                                   kSourceSide,
                                   QStringLiteral("TableItemMapSourceColumnController"));
}

std::unique_ptr<TObject>
TDBToDBSessionObjectFactory::NewItemMapDestColumnController(const QString &Type) const
{
    return NewTableSetColumnObject(Type, QStringLiteral("NewItemMapDestColumnController"),
                                   kDestSide, QStringLiteral("TableItemMapDestColumnController"));
}

std::unique_ptr<TObject>
TDBToDBSessionObjectFactory::NewItemMapFiledsConfigColumnController(const QString &Type) const
{
    // The field configuration column reports a wrong type as a destination-side error, like the
    // destination columns.
    return NewTableSetColumnObject(Type, QStringLiteral("NewItemMapFiledsConfigColumnController"),
                                   kDestSide,
                                   QStringLiteral("TableItemMapFiledsConfigColumnController"));
}

QObject *TDBToDBSessionObjectFactory::NewDialog(const QString &ItemType, const QString &DlgType,
                                                QObject *Owner) const
{
    for (const TPageRegistration &page : kPages) {
        // The match is exact and case-sensitive, and the first row matching both strings wins. For
        // example, DlgType "Dest" with ItemType "Table" creates TSetTableDlg owned by Owner.
        if (DlgType == QLatin1String(page.DlgType) && ItemType == QLatin1String(page.ItemType))
            return NewPage(QLatin1String(page.ClassName), Owner);
    }
    // The base knows the summary and run pages and raises for any other pair, naming its item type
    // and page role.
    return TConvertSessionObjectFactory::NewDialog(ItemType, DlgType, Owner);
}

bool TDBToDBSessionObjectFactory::ShowNullIfColumn() const
{
    // Returning false hides the NULLIF column for every conversion this factory serves.
    return false;
}
