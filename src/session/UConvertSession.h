// One conversion job: its kind and the options that say what to read, where to write it, how
// items and columns are mapped, which rows to take and how to treat errors.
#pragma once

#include "session/UTaskSession.h"

#include <memory>
#include <vector>

class TConvertTypeOptions;
class TDataConvertModel;
class TSourceSetOptions;
class TDestSetOptions;
class TItemMapOptions;
class TConvertRowsSelectOptions;
class TConvertMiscOptions;
class TSourceOptions;
class TDestOptions;

// Owns six options objects, created at construction and never replaced, saved, loaded and
// compared in this order: type, source set, destination set, item map, rows select, misc.
// Sessions are made by the session object factory (NewSession), which also gives them their
// kind's file settings.
class TConvertSession : public TTaskSession
{
public:
    // Takes TypeOptions; the set and item map options come from the program's session object
    // factory for its shape.
    explicit TConvertSession(std::unique_ptr<TConvertTypeOptions> TypeOptions);
    ~TConvertSession() override;

    bool IsSame(const TTaskSession *Other) const override;
    void SaveContent(const QString &FileName) override;
    // No file name yet and no destination chosen, or no items: nothing worth saving.
    bool IsEmpty() const override;
    std::unique_ptr<TTaskSession> CreateSameKind() const override;
    // "From : <source>\r\nTo : <destination>".
    QString GetDescription() const override;

    // The number of items the executor converts.
    int GetItemCount() const;
    // Makes item Index the current item of both sides and logs the options.
    void ConfigOne(int Index);
    // Tells the item map that item Index is done.
    void AfterConvertOne(int Index);
    QString GetCurrentSourceName() const;
    QString GetCurrentDestName() const;
    // Every options object's debug text, in order, to the Global log at level debug.
    void LogOptions() const;

    TConvertTypeOptions *GetTypeOptions() const { return FTypeOptions; }
    TSourceSetOptions *GetSourceSetOptions() const { return FSourceSetOptions; }
    TDestSetOptions *GetDestSetOptions() const { return FDestSetOptions; }
    TItemMapOptions *GetItemMapOptions() const { return FItemMapOptions; }
    TConvertRowsSelectOptions *GetRowsSelectOptions() const { return FRowsSelectOptions; }
    TConvertMiscOptions *GetMiscOptions() const { return FMiscOptions; }
    TSourceOptions *GetCurrentSourceOptions() const;
    TDestOptions *GetCurrentDestOptions() const;

protected:
    // Loads every options object and rebuilds its derived state; a missing ConvertType is
    // taken from the file's extension.
    void LoadContent(const QString &FileName) override;

private:
    std::vector<std::unique_ptr<TDataConvertModel>> FModels;
    TConvertTypeOptions *FTypeOptions;
    TSourceSetOptions *FSourceSetOptions;
    TDestSetOptions *FDestSetOptions;
    TItemMapOptions *FItemMapOptions;
    TConvertRowsSelectOptions *FRowsSelectOptions;
    TConvertMiscOptions *FMiscOptions;
};
