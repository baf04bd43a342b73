// The string-keyed registry from which every Part obtains the objects of a convert type.
#pragma once

#include "session/UConvertTypeOptions.h"
#include "session/URttiUtil.h"
#include "session/USessionFileSetting.h"
#include "session/USessionObjectFactory.h"
#include "util/StringList.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class TConvertSession;

// Knows, for every convert type, how its session files are named and which classes make up its
// options, controllers, UI packages and wizard pages. Role objects are looked up by a source or
// destination type and a role name ("Table" / "SourceOptions") and created by qualified class
// name through TRttiUtil, so a new kind needs registrations only.
//
// A subclass fills the registries: its constructor calls Initialize, which runs InitFileExtensions,
// InitSessionFileSettings and RegisterClasses once, in that order.
//
// Role objects are returned as TObject; the caller casts them to the role's base class with
// TRttiUtil::CastTo, which reports a wrongly registered class by name.
class TConvertSessionObjectFactory : public TSessionObjectFactory
{
public:
    // True when the file's extension, with its point, is registered exactly (case-sensitive).
    bool IsSessionFile(const QString &FileName) const override;
    // The kind from the file (ReadSessionTypeOptions), a new session of it, loaded from the file.
    std::unique_ptr<TTaskSession> LoadSession(const QString &FileName) const override;
    // A new session of TypeOptions' kind with that kind's file settings.
    std::unique_ptr<TConvertSession> NewSession(const TConvertTypeOptions &TypeOptions) const;

    // The convert type of a session file: from its own sections, else from its extension. The
    // framework's "SelectFile" destinations are resolved to the file type the session names.
    std::unique_ptr<TConvertTypeOptions> ReadSessionTypeOptions(const QString &FileName) const;

    // The convert type registered for Ext (with its point), or empty.
    QString GetConvertTypeByExt(const QString &Ext) const;
    // The settings registered for ConvertType, or a record of four empty strings.
    TSessionFileSetting GetSessionFileSetting(const QString &ConvertType) const;
    // True for the framework's file kinds ("Txt", "Csv", "Tsv", "Ini", "Excel", "Xml", "Json",
    // "Rdf").
    static bool IsFileType(const QString &Type);
    // The plural of a set type's items in wizard texts: "tables", "collections" or "files".
    static QString GetItemsCaption(const QString &SetType);

    // The class name (without the leading "T") registered for Type and Role; raises when Role
    // has no registrations or Type none under Role. "Csv" and "Tsv" share the key "Txt".
    QString GetSourceTypeClass(const QString &Type, const QString &Role) const;
    QString GetDestTypeClass(const QString &Type, const QString &Role) const;

    // A new object of the class registered for Type and Role on the source or destination side.
    std::unique_ptr<TObject> NewSourceObject(const QString &Type, const QString &Role) const;
    std::unique_ptr<TObject> NewDestObject(const QString &Type, const QString &Role) const;

    std::unique_ptr<TObject> NewSourceUIPackage(const QString &Type) const;
    std::unique_ptr<TObject> NewSourceOptions(const QString &Type) const;
    std::unique_ptr<TObject> NewSourceController(const QString &Type) const;
    std::unique_ptr<TObject> NewSourceSetChoiceUIPackage(const QString &Type) const;
    std::unique_ptr<TObject> NewSourceSetChoiceOptions(const QString &Type) const;
    std::unique_ptr<TObject> NewSourceSetChoiceController(const QString &Type) const;
    std::unique_ptr<TObject> NewDestUIPackage(const QString &Type) const;
    std::unique_ptr<TObject> NewDestOptions(const QString &Type) const;
    std::unique_ptr<TObject> NewDestController(const QString &Type) const;
    std::unique_ptr<TObject> NewDestSetContainUIPackage(const QString &Type) const;
    std::unique_ptr<TObject> NewDestSetContainOptions(const QString &Type) const;
    std::unique_ptr<TObject> NewDestSetContainController(const QString &Type) const;

    // The objects whose class follows from the conversion's shape. Each raises
    // "TConvertSessionObjectFactory.<operation> Error ConvertTypeOptions: <description>" for a
    // type combination without a shape, except NewItemMapController, which then returns null.
    std::unique_ptr<TObject> NewConvertUIPackage(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewSourceAreaUIPackage(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewDestAreaUIPackage(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewSourceSetOptions(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewDestSetOptions(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewSourceSetController(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewDestSetController(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewExecuteUIPackage(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewExcuteController(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewItemMapUIPackage(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewItemMapOptions(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewItemMapController(const TConvertTypeOptions &TypeOptions) const;

    // The objects whose class follows from the destination type.
    std::unique_ptr<TObject> NewPreviewUIPackage(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewPreviewController(const TConvertTypeOptions &TypeOptions) const;
    std::unique_ptr<TObject> NewFieldMapUIPackage(const TConvertTypeOptions &TypeOptions) const;
    virtual std::unique_ptr<TObject>
    NewFieldMapController(const TConvertTypeOptions &TypeOptions) const;

    // The item-map grid's column objects of a set conversion.
    virtual std::unique_ptr<TObject> NewItemMapSourceColumnOptions(const QString &Type) const = 0;
    virtual std::unique_ptr<TObject> NewItemMapDestColumnOptions(const QString &Type) const = 0;
    virtual std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString &Type) const = 0;
    virtual std::unique_ptr<TObject> NewItemMapDestColumnController(const QString &Type) const = 0;
    virtual std::unique_ptr<TObject>
    NewItemMapFiledsConfigColumnController(const QString &Type) const = 0;

    // The wizard page for an item type and a page role ("Source", "Dest", "Summary", …), owned
    // by Owner. The base knows the summary and run pages; an unknown pair raises
    // "Error ItemType/DlgType: <item type>/<page role>".
    virtual QObject *NewDialog(const QString &ItemType, const QString &DlgType,
                               QObject *Owner) const;

    // Whether the field map grid shows its NULLIF column.
    virtual bool ShowNullIfColumn() const;

protected:
    TConvertSessionObjectFactory() = default;

    // Fills the registries; a subclass constructor calls it once.
    void Initialize();

    virtual void InitFileExtensions() = 0;
    virtual void InitSessionFileSettings() = 0;
    virtual void RegisterClasses() = 0;

    void RegisterFileExtension(const QString &Ext, const QString &ConvertType);
    void RegisterSessionFileSetting(const QString &ConvertType, const TSessionFileSetting &Setting);
    // Registers ClassName (without the leading "T") for Type and Role, replacing an earlier one.
    void RegisterSourceClass(const QString &Type, const QString &Role, const QString &ClassName);
    void RegisterDestClass(const QString &Type, const QString &Role, const QString &ClassName);

    // A new object of the class T + ClassName, created by its qualified name.
    static std::unique_ptr<TObject> NewByClassName(const QString &ClassName,
                                                   const TCreateArgs &Args = TCreateArgs());
    // The page T + ClassName owned by Owner, created by its qualified name.
    static QObject *NewPage(const QString &ClassName, QObject *Owner);

private:
    using TClassLists = QMap<QString, StringList>;

    static QString LookUpClass(const TClassLists &Classes, const QString &Type, const QString &Role,
                               const QString &Operation, const QString &Side);
    static std::unique_ptr<TObject> NewRoleObject(const QString &ClassName, const QString &Type);
    static TConvertShape RequireShape(const TConvertTypeOptions &TypeOptions,
                                      const QString &Operation);

    StringList FFileExtensions;
    QMap<QString, TSessionFileSetting> FSessionFileSettings;
    TClassLists FSourceClasses;
    TClassLists FDestClasses;
};

// The factory of the running program, published by the application object; not owned here.
extern TConvertSessionObjectFactory *CurrentSessionObjectFactory;
