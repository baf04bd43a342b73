// The session object factory of database-to-database conversions.
#pragma once

#include "session/UConvertSessionObjectFactory.h"

// Registers the four database convert types, their session files and the classes of their
// roles: "TableToTable", "QueryToTable", "TableSetToTable" and "TableSetToTableSet".
class TDBToDBSessionObjectFactory final : public TConvertSessionObjectFactory
{
public:
    TDBToDBSessionObjectFactory();

    // Table destinations map their fields through the table field map controller.
    std::unique_ptr<TObject>
    NewFieldMapController(const TConvertTypeOptions &TypeOptions) const override;

    // Only "TableSet" conversions have an item map; any other type raises
    // "TDBToDBSessionObjectFactory.<operation> Error SourceType: <type>" (source columns) or
    // "… Error DestType: <type>" (destination columns and the field configuration column).
    std::unique_ptr<TObject> NewItemMapSourceColumnOptions(const QString &Type) const override;
    std::unique_ptr<TObject> NewItemMapDestColumnOptions(const QString &Type) const override;
    std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString &Type) const override;
    std::unique_ptr<TObject> NewItemMapDestColumnController(const QString &Type) const override;
    std::unique_ptr<TObject>
    NewItemMapFiledsConfigColumnController(const QString &Type) const override;

    // The pages of table and query sources, table destinations and table sets; other pairs go
    // to the base.
    QObject *NewDialog(const QString &ItemType, const QString &DlgType,
                       QObject *Owner) const override;

    // Database destinations have no NULLIF texts.
    bool ShowNullIfColumn() const override;

protected:
    void InitFileExtensions() override;
    void InitSessionFileSettings() override;
    void RegisterClasses() override;

private:
    static std::unique_ptr<TObject> NewTableSetColumnObject(const QString &Type,
                                                            const QString &Operation,
                                                            const QString &Side,
                                                            const QString &ClassName);
};
