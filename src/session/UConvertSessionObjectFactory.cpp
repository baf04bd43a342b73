/*
 * Maps convert types and roles to class names and builds objects by name through runtime type
 * info. Initialize fills the extension table, the session file settings per convert type and the
 * source and destination class registrations. Loading a session reads the type options from the
 * file or guesses them from its extension, resolves "SelectFile" destinations, and builds a
 * TConvertSession. That session then calls back through CurrentSessionObjectFactory for its set
 * and item map options. Builders that depend on shape choose one-to-one, N-to-one or N-to-N
 * classes and raise when the shape is None. Every class name gets a "T" prefix before lookup.
 */
#include "session/UConvertSessionObjectFactory.h"

#include "app/UMyIniFile.h"
#include "session/UConvertSession.h"
#include "util/Exception.h"

#include <QFileInfo>

// The global that TConvertSession uses to build and clone sessions and to guess types. While it is
// null, those uses raise.
TConvertSessionObjectFactory *CurrentSessionObjectFactory = nullptr;

namespace {

// DestType values and set kinds that the builders below compare against or pass to the N-item set
// classes.
const QString kTableType = QStringLiteral("Table");
const QString kTableSetType = QStringLiteral("TableSet");
const QString kMongoCollectionSetType = QStringLiteral("MongoCollectionSet");
const QString kSetTypeNTo1 = QStringLiteral("SetTypeNTo1");
const QString kSetTypeNToN = QStringLiteral("SetTypeNToN");

// Role classes that wrap or describe a type: the factory hands them the type instead of
// building them bare. A wrapper receives the type of the page it wraps, which is registered
// under the same type with the suffix "_Origin".
const QStringList kWrapperClasses = {QStringLiteral("ShowDataSourceUIPackage"),
                                     QStringLiteral("ShowDataSourceController")};
// Each of these is built with the type itself as its one argument. For example, FileDestOptions
// created for "Json" receives "Json".
const QStringList kFileClasses = {
    QStringLiteral("FileDestUIPackage"),     QStringLiteral("FileDestOptions"),
    QStringLiteral("FileDestController"),    QStringLiteral("FolderContainUIPackage"),
    QStringLiteral("FolderContainOptions"),  QStringLiteral("FolderContainController")};

// Delimited files share the registrations of plain text files.
QString ClassKeyOf(const QString &Type)
{
    // Affects only which registration is found. NewRoleObject still passes the original type, so a
    // "Csv" source uses the "Txt" class but is constructed with "Csv".
    if (Type == QLatin1String("Csv") || Type == QLatin1String("Tsv"))
        return QStringLiteral("Txt");
    return Type;
}

QString ClassTypeOf(const QString &ClassName)
{
    // "ConvertUIPackage" becomes "TConvertUIPackage", the name that gets qualified for TRttiUtil.
    return QLatin1Char('T') + ClassName;
}

// The file type that a "SelectFile" destination chose, as the session file names it.
QString SelectedFileType(const QString &FileName)
{
    // Reads the "Unload" section. DestType wins unless it is empty or itself "SelectFile", in
    // which case FileType is read. "CSV" in any case maps to "Txt": DestType "SelectFile" with
    // FileType "csv" gives "Txt".
    TMyIniFile ini(FileName);
    const QString unload = QStringLiteral("Unload");
    QString fileType = ini.ReadString(unload, QStringLiteral("DestType"), QString());
    if (fileType.isEmpty() || fileType == QLatin1String("SelectFile"))
        fileType = ini.ReadString(unload, QStringLiteral("FileType"), QString());
    if (fileType.compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0)
        fileType = QStringLiteral("Txt");
    return fileType;
}

} // namespace

// Until this runs, class lookups raise "TryGetValue False", because no role has a class list yet.
void TConvertSessionObjectFactory::Initialize()
{
    InitFileExtensions();
    InitSessionFileSettings();
    RegisterClasses();
}

bool TConvertSessionObjectFactory::IsSessionFile(const QString &FileName) const
{
    // QFileInfo's suffix is the part after the last point, so "a.tar.gz" is tested as ".gz". The
    // match is exact and case-sensitive, and a name with no suffix is never a session file.
    const QString suffix = QFileInfo(FileName).suffix();
    if (suffix.isEmpty())
        return false;
    const QString ext = QLatin1Char('.') + suffix;
    for (int i = 0; i < FFileExtensions.count(); ++i) {
        if (FFileExtensions.name(i) == ext)
            return true;
    }
    return false;
}

std::unique_ptr<TTaskSession> TConvertSessionObjectFactory::LoadSession(const QString &FileName) const
{
    // The type options are read first so that NewSession builds set and item map classes of the
    // right shape before LoadFromFile fills them.
    std::unique_ptr<TConvertSession> session = NewSession(*ReadSessionTypeOptions(FileName));
    session->LoadFromFile(FileName);
    return session;
}

std::unique_ptr<TConvertSession>
TConvertSessionObjectFactory::NewSession(const TConvertTypeOptions &TypeOptions) const
{
    // The options are cloned, so the caller keeps its own TypeOptions. The file setting is looked
    // up by ConvertType.
    auto session = std::make_unique<TConvertSession>(TypeOptions.Clone());
    session->SetSessionFileSetting(GetSessionFileSetting(TypeOptions.ConvertType));
    return session;
}

std::unique_ptr<TConvertTypeOptions>
TConvertSessionObjectFactory::ReadSessionTypeOptions(const QString &FileName) const
{
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromFile(FileName);
    // When the file holds no type options, the extension decides. With no suffix, ext is empty and
    // GetConvertTypeByExt returns an empty type.
    if (!options) {
        const QString suffix = QFileInfo(FileName).suffix();
        const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
        options = TConvertTypeOptions::CreateFromConvertType(GetConvertTypeByExt(ext));
    }
    // A chosen-file destination becomes a concrete type. With FileType "CSV", "SelectFile" becomes
    // "Txt" and "SelectFileSet" becomes "TxtSet".
    if (options->DestType == QLatin1String("SelectFile"))
        options->DestType = SelectedFileType(FileName);
    else if (options->DestType == QLatin1String("SelectFileSet"))
        options->DestType = SelectedFileType(FileName) + QStringLiteral("Set");
    return options;
}

QString TConvertSessionObjectFactory::GetConvertTypeByExt(const QString &Ext) const
{
    // An empty Ext returns an empty type without consulting the table.
    return Ext.isEmpty() ? QString() : FFileExtensions.value(Ext);
}

TSessionFileSetting
TConvertSessionObjectFactory::GetSessionFileSetting(const QString &ConvertType) const
{
    return FSessionFileSettings.value(ConvertType);
}

bool TConvertSessionObjectFactory::IsFileType(const QString &Type)
{
    static const QStringList fileTypes = {
        QStringLiteral("Txt"), QStringLiteral("Csv"),   QStringLiteral("Tsv"),
        QStringLiteral("Ini"), QStringLiteral("Excel"), QStringLiteral("Xml"),
        QStringLiteral("Json"), QStringLiteral("Rdf")};
    // Exact, case-sensitive membership, so "csv" in lower case is not a file type.
    return fileTypes.contains(Type);
}

QString TConvertSessionObjectFactory::GetItemsCaption(const QString &SetType)
{
    if (SetType == kTableSetType)
        return QStringLiteral("tables");
    if (SetType == kMongoCollectionSetType)
        return QStringLiteral("collections");
    // Any other set type, including an empty one, is captioned "files".
    return QStringLiteral("files");
}

// Looks up in two steps: first the role's class list, then the class for the type within it. A
// missing role raises "... TryGetValue False ...". A role that gives no non-empty class raises
// "... Result Empty ...". For example, GetSourceTypeClass("Xml", "SourceOptions") can raise
// "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error SourceType/ClassType:
// Xml/SourceOptions".
QString TConvertSessionObjectFactory::LookUpClass(const TClassLists &Classes, const QString &Type,
                                                  const QString &Role, const QString &Operation,
                                                  const QString &Side)
{
    const QString context = QStringLiteral("TConvertSessionObjectFactory.") + Operation;
    const QString subject = QStringLiteral(" Error ") + Side + QStringLiteral("Type/ClassType: ")
                            + Type + QLatin1Char('/') + Role;
    const auto list = Classes.constFind(Role);
    if (list == Classes.constEnd())
        throw Exception(context + QStringLiteral(" TryGetValue False") + subject);
    const QString className = list->value(ClassKeyOf(Type));
    if (className.isEmpty())
        throw Exception(context + QStringLiteral(" Result Empty") + subject);
    return className;
}

QString TConvertSessionObjectFactory::GetSourceTypeClass(const QString &Type,
                                                         const QString &Role) const
{
    return LookUpClass(FSourceClasses, Type, Role, QStringLiteral("GetSourceTypeClass"),
                       QStringLiteral("Source"));
}

QString TConvertSessionObjectFactory::GetDestTypeClass(const QString &Type,
                                                       const QString &Role) const
{
    return LookUpClass(FDestClasses, Type, Role, QStringLiteral("GetDestTypeClass"),
                       QStringLiteral("Dest"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewRoleObject(const QString &ClassName,
                                                                     const QString &Type)
{
    // Wrappers are tested first. ShowDataSourceController for "Xml" is built with "Xml_Origin",
    // while a file class gets "Xml" and any other class gets no arguments.
    if (kWrapperClasses.contains(ClassName))
        return NewByClassName(ClassName, {{Type + QStringLiteral("_Origin")}});
    if (kFileClasses.contains(ClassName))
        return NewByClassName(ClassName, {{Type}});
    return NewByClassName(ClassName);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceObject(const QString &Type,
                                                                       const QString &Role) const
{
    return NewRoleObject(GetSourceTypeClass(Type, Role), Type);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestObject(const QString &Type,
                                                                     const QString &Role) const
{
    return NewRoleObject(GetDestTypeClass(Type, Role), Type);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceUIPackage(const QString &Type) const
{
    // The role strings here and in the methods below are the keys LookUpClass searches. They must
    // match the Role used in RegisterSourceClass or RegisterDestClass.
    return NewSourceObject(Type, QStringLiteral("SourceUIPackage"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceOptions(const QString &Type) const
{
    return NewSourceObject(Type, QStringLiteral("SourceOptions"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceController(const QString &Type) const
{
    return NewSourceObject(Type, QStringLiteral("SourceController"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewSourceSetChoiceUIPackage(const QString &Type) const
{
    return NewSourceObject(Type, QStringLiteral("SourceSetChoiceUIPackage"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewSourceSetChoiceOptions(const QString &Type) const
{
    return NewSourceObject(Type, QStringLiteral("SourceSetChoiceOptions"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewSourceSetChoiceController(const QString &Type) const
{
    return NewSourceObject(Type, QStringLiteral("SourceSetChoiceController"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestUIPackage(const QString &Type) const
{
    return NewDestObject(Type, QStringLiteral("DestUIPackage"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestOptions(const QString &Type) const
{
    return NewDestObject(Type, QStringLiteral("DestOptions"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestController(const QString &Type) const
{
    return NewDestObject(Type, QStringLiteral("DestController"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewDestSetContainUIPackage(const QString &Type) const
{
    return NewDestObject(Type, QStringLiteral("DestSetContainUIPackage"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewDestSetContainOptions(const QString &Type) const
{
    return NewDestObject(Type, QStringLiteral("DestSetContainOptions"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewDestSetContainController(const QString &Type) const
{
    return NewDestObject(Type, QStringLiteral("DestSetContainController"));
}

TConvertShape TConvertSessionObjectFactory::RequireShape(const TConvertTypeOptions &TypeOptions,
                                                         const QString &Operation)
{
    // None raises with the operation name and the type options' description. Every other shape is
    // returned, which is why the default branches below only ever see NToN.
    const TConvertShape shape = TypeOptions.Shape();
    if (shape == TConvertShape::None)
        throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + Operation
                        + QStringLiteral(" Error ConvertTypeOptions: ")
                        + TypeOptions.GetDescription());
    return shape;
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewConvertUIPackage(const TConvertTypeOptions &TypeOptions) const
{
    // No shape check is made here: any options that are not N-to-N, including shape None, get
    // ConvertUIPackage.
    return NewByClassName(TypeOptions.IsNToN() ? QStringLiteral("BatchConvertUIPackage")
                                               : QStringLiteral("ConvertUIPackage"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewSourceAreaUIPackage(const TConvertTypeOptions &TypeOptions) const
{
    // The item type is worked out before the shape check but used only by the two N-item branches.
    const QString itemType = TConvertTypeOptions::ItemTypeOf(TypeOptions.SourceType);
    switch (RequireShape(TypeOptions, QStringLiteral("NewSourceAreaUIPackage"))) {
    case TConvertShape::OneToOne:
        return NewSourceUIPackage(TypeOptions.SourceType);
    case TConvertShape::NToOne:
        return NewByClassName(QStringLiteral("NItemSourceSetUIPackage"), {{itemType, kSetTypeNTo1}});
    default:
        return NewByClassName(QStringLiteral("NItemSourceSetUIPackage"), {{itemType, kSetTypeNToN}});
    }
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewDestAreaUIPackage(const TConvertTypeOptions &TypeOptions) const
{
    // Only N-to-N has a set of destinations. One-to-one and N-to-one both write to a single
    // destination of DestType.
    if (RequireShape(TypeOptions, QStringLiteral("NewDestAreaUIPackage")) != TConvertShape::NToN)
        return NewDestUIPackage(TypeOptions.DestType);
    return NewByClassName(QStringLiteral("NItemDestSetUIPackage"),
                          {{TConvertTypeOptions::ItemTypeOf(TypeOptions.DestType)}});
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewSourceSetOptions(const TConvertTypeOptions &TypeOptions) const
{
    const QString itemType = TConvertTypeOptions::ItemTypeOf(TypeOptions.SourceType);
    switch (RequireShape(TypeOptions, QStringLiteral("NewSourceSetOptions"))) {
    case TConvertShape::OneToOne:
        // One-item set options get the full source type, while N-item options get the item type
        // plus the set kind.
        return NewByClassName(QStringLiteral("1ItemSourceSetOptions"), {{TypeOptions.SourceType}});
    case TConvertShape::NToOne:
        return NewByClassName(QStringLiteral("NItemSourceSetOptions"), {{itemType, kSetTypeNTo1}});
    default:
        return NewByClassName(QStringLiteral("NItemSourceSetOptions"), {{itemType, kSetTypeNToN}});
    }
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewDestSetOptions(const TConvertTypeOptions &TypeOptions) const
{
    // As for the area package, only N-to-N takes the N-item destination set, built with the
    // destination's item type.
    if (RequireShape(TypeOptions, QStringLiteral("NewDestSetOptions")) != TConvertShape::NToN)
        return NewByClassName(QStringLiteral("1ItemDestSetOptions"), {{TypeOptions.DestType}});
    return NewByClassName(QStringLiteral("NItemDestSetOptions"),
                          {{TConvertTypeOptions::ItemTypeOf(TypeOptions.DestType)}});
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewSourceSetController(const TConvertTypeOptions &TypeOptions) const
{
    const QString itemType = TConvertTypeOptions::ItemTypeOf(TypeOptions.SourceType);
    switch (RequireShape(TypeOptions, QStringLiteral("NewSourceSetController"))) {
    case TConvertShape::OneToOne:
        return NewByClassName(QStringLiteral("1ItemSourceSetController"),
                              {{TypeOptions.SourceType}});
    case TConvertShape::NToOne:
        return NewByClassName(QStringLiteral("NItemSourceSetController"),
                              {{itemType, kSetTypeNTo1}});
    default:
        return NewByClassName(QStringLiteral("NItemSourceSetController"),
                              {{itemType, kSetTypeNToN}});
    }
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewDestSetController(const TConvertTypeOptions &TypeOptions) const
{
    if (RequireShape(TypeOptions, QStringLiteral("NewDestSetController")) != TConvertShape::NToN)
        return NewByClassName(QStringLiteral("1ItemDestSetController"), {{TypeOptions.DestType}});
    return NewByClassName(QStringLiteral("NItemDestSetController"),
                          {{TConvertTypeOptions::ItemTypeOf(TypeOptions.DestType)}});
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewExecuteUIPackage(const TConvertTypeOptions &TypeOptions) const
{
    // N-to-one and N-to-N share the N-item execute page.
    if (RequireShape(TypeOptions, QStringLiteral("NewExecuteUIPackage")) == TConvertShape::OneToOne)
        return NewByClassName(QStringLiteral("ConvertExecuteUIPackage"));
    return NewByClassName(QStringLiteral("NItemConvertExecuteUIPackage"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewExcuteController(const TConvertTypeOptions &TypeOptions) const
{
    // Split by shape the same way as NewExecuteUIPackage.
    if (RequireShape(TypeOptions, QStringLiteral("NewExcuteController")) == TConvertShape::OneToOne)
        return NewByClassName(QStringLiteral("ConvertSessionExecuteController"));
    return NewByClassName(QStringLiteral("NItemConvertSessionExecuteController"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewItemMapUIPackage(const TConvertTypeOptions &TypeOptions) const
{
    // Only N-to-N has an item map page; the other shapes get the null package.
    if (RequireShape(TypeOptions, QStringLiteral("NewItemMapUIPackage")) == TConvertShape::NToN)
        return NewByClassName(QStringLiteral("ItemMapUIPackage"));
    return NewByClassName(QStringLiteral("NullItemMapUIPackage"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewItemMapOptions(const TConvertTypeOptions &TypeOptions) const
{
    switch (RequireShape(TypeOptions, QStringLiteral("NewItemMapOptions"))) {
    case TConvertShape::OneToOne:
        return NewByClassName(QStringLiteral("1To1ItemMapOptions"));
    case TConvertShape::NToOne:
        return NewByClassName(QStringLiteral("NTo1ItemMapOptions"));
    default:
        // The second argument points at the caller's TypeOptions, so that object must outlive the
        // result. TConvertSession passes the type options it keeps in FModels.
        return NewByClassName(QStringLiteral("NToNItemMapOptions"), {{}, &TypeOptions});
    }
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewItemMapController(const TConvertTypeOptions &TypeOptions) const
{
    // Unlike the other shape builders, this one does not raise on None. It returns null, so
    // callers must check the result.
    switch (TypeOptions.Shape()) {
    case TConvertShape::None:
        return nullptr;
    case TConvertShape::NToN:
        return NewByClassName(QStringLiteral("NToNItemMapController"), {{}, &TypeOptions});
    default:
        return NewByClassName(QStringLiteral("NullItemMapController"));
    }
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewPreviewUIPackage(const TConvertTypeOptions &TypeOptions) const
{
    // Only a "Table" destination gets the grid preview; every other DestType gets PartUIPackage.
    return NewByClassName(TypeOptions.DestType == kTableType ? QStringLiteral("GridPreviewUIPackage")
                                                             : QStringLiteral("PartUIPackage"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewPreviewController(const TConvertTypeOptions &TypeOptions) const
{
    return NewByClassName(TypeOptions.DestType == kTableType
                              ? QStringLiteral("GridPreviewController")
                              : QStringLiteral("NullPreviewController"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewFieldMapUIPackage(const TConvertTypeOptions &TypeOptions) const
{
    // Table-set and collection-set destinations get PartUIPackage, and every other destination
    // gets the field map page.
    const bool setDest = TypeOptions.DestType == kTableSetType
                         || TypeOptions.DestType == kMongoCollectionSetType;
    return NewByClassName(setDest ? QStringLiteral("PartUIPackage")
                                  : QStringLiteral("FieldMapUIPackage"));
}

std::unique_ptr<TObject>
TConvertSessionObjectFactory::NewFieldMapController(const TConvertTypeOptions &TypeOptions) const
{
    // Builds only for the two set destinations. Any other DestType raises with the type options'
    // description.
    if (TypeOptions.DestType == kTableSetType || TypeOptions.DestType == kMongoCollectionSetType)
        return NewByClassName(QStringLiteral("NullFieldMapController"));
    throw Exception(QStringLiteral("TConvertSessionObjectFactory.NewFieldMapController Error "
                                   "ConvertTypeOptions: ")
                    + TypeOptions.GetDescription());
}

QObject *TConvertSessionObjectFactory::NewDialog(const QString &ItemType, const QString &DlgType,
                                                 QObject *Owner) const
{
    // Summary gives a preview dialog only for "Table" items. Convert gives OutputAllDlg for set
    // types. Any other DlgType raises, for example "Error ItemType/DlgType: Xml/Foo".
    if (DlgType == QLatin1String("Summary"))
        return NewPage(ItemType == kTableType ? QStringLiteral("PreviewSummaryDlg")
                                              : QStringLiteral("SimpleSummaryDlg"),
                       Owner);
    if (DlgType == QLatin1String("Convert"))
        return NewPage(TConvertTypeOptions::IsSetType(ItemType) ? QStringLiteral("OutputAllDlg")
                                                                : QStringLiteral("OutputDlg"),
                       Owner);
    throw Exception(QStringLiteral("Error ItemType/DlgType: ") + ItemType + QLatin1Char('/')
                    + DlgType);
}

bool TConvertSessionObjectFactory::ShowNullIfColumn() const
{
    return true;
}

void TConvertSessionObjectFactory::RegisterFileExtension(const QString &Ext,
                                                         const QString &ConvertType)
{
    // IsSessionFile scans these names and GetConvertTypeByExt reads them, so Ext includes its
    // point, as in ".xyz".
    FFileExtensions.setValue(Ext, ConvertType);
}

void TConvertSessionObjectFactory::RegisterSessionFileSetting(const QString &ConvertType,
                                                              const TSessionFileSetting &Setting)
{
    FSessionFileSettings.insert(ConvertType, Setting);
}

void TConvertSessionObjectFactory::RegisterSourceClass(const QString &Type, const QString &Role,
                                                       const QString &ClassName)
{
    // The first registration for a Role creates its list. After that, a type with no class for
    // that role raises "Result Empty" rather than "TryGetValue False".
    FSourceClasses[Role].setValue(Type, ClassName);
}

void TConvertSessionObjectFactory::RegisterDestClass(const QString &Type, const QString &Role,
                                                     const QString &ClassName)
{
    FDestClasses[Role].setValue(Type, ClassName);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewByClassName(const QString &ClassName,
                                                                      const TCreateArgs &Args)
{
    // Adds the "T" prefix, qualifies the name and creates the object with Args. Each builder above
    // ends here.
    return TRttiUtil::CreateObject(TRttiUtil::QualifiedNameOf(ClassTypeOf(ClassName)), Args);
}

QObject *TConvertSessionObjectFactory::NewPage(const QString &ClassName, QObject *Owner)
{
    // Created by the same naming rule as NewByClassName, but as a component with Owner passed
    // along.
    return TRttiUtil::CreateComponent(TRttiUtil::QualifiedNameOf(ClassTypeOf(ClassName)), Owner);
}
