// The item map of tables-to-tables sessions: a stored table map and per-table field maps.
#pragma once

#include "session/options/UItemMapItem.h"
#include "session/options/UItemMapOptions.h"

#include <QList>

#include <memory>

class TConvertTypeOptions;
class TItemMapSourceColumnOptions;
class TItemMapDestColumnOptions;

class TNToNItemMapOptions : public TItemMapOptions
{
public:
    // The column options come from the program's session object factory for the source and
    // destination types of TypeOptions.
    explicit TNToNItemMapOptions(const TConvertTypeOptions &TypeOptions);
    ~TNToNItemMapOptions() override;

    // Keys TableMaps and FieldsMaps.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;

    void SetSourceSetOptions(TSourceSetOptions *Options) override;
    void SetDestSetOptions(TDestSetOptions *Options) override;
    // The number of included pairs.
    int GetItemCount() const override;
    // Selects the source table of the Index-th included pair, resolves (and if needed creates)
    // its destination table, selects that and applies the pair's field map. When the item then
    // fails, its error names the failed table creation; when it fails before its source is
    // selected, the current source still names it.
    void SelectItem(int Index) override;
    void AfterConvertItem() override;

    // The position of the Index-th included pair; raises "TNToNItemMapOptions.GetOriginIndex(
    // <Index>)" when there are fewer.
    int GetOriginIndex(int Index) const;
    void SetDestName(int Index, const QString &Name);
    QList<TItemMapItem> &GetItems() { return FItems; }
    TItemMapSourceColumnOptions *GetSourceColumnOptions() const { return FSourceColumnOptions.get(); }
    TItemMapDestColumnOptions *GetDestColumnOptions() const { return FDestColumnOptions.get(); }

private:
    QList<TItemMapItem> FItems;
    std::unique_ptr<TItemMapSourceColumnOptions> FSourceColumnOptions;
    std::unique_ptr<TItemMapDestColumnOptions> FDestColumnOptions;
};
