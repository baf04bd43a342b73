// Runs the items of a convert session.
#pragma once

#include "engine/UConvertItem.h"
#include "engine/UGridDataConverter.h"
#include "engine/USessionExecutor.h"

#include <QStringList>

#include <memory>

class TBatchOutputer;
class TConvertOutputer;
class TConvertSession;
class TDBObjectFactory;
class TDestItemTableCreator;
class TTableItemMapDestColumnOptions;

/// Walks the session's items: configures each, runs the row converter on it, classifies the
/// outcome ("Success", "Partly", "Failed") and reports every step to the outputer and, for
/// several items, to the batch outputer. A failing item never ends the session.
class TConvertSessionExecutor : public TSessionExecutor
{
public:
    TConvertSessionExecutor();
    ~TConvertSessionExecutor() override;

    /// Raises unless Session is a `TConvertSession`.
    void SetSession(TTaskSession *Session) override;
    /// The factories the items' readers and writers come from (not owned).
    void SetConvertObjectFactories(TDBConvertObjectFactory *Source, TDBConvertObjectFactory *Dest);
    /// The logged-on sides of the run (not owned): destination tables that a tables-to-tables
    /// session marks "To Be Created" are mapped from the source's dictionary and created through
    /// the destination's SQL executor. Without them such items fail as before.
    void SetDBObjectFactories(TDBObjectFactory *Source, TDBObjectFactory *Dest);
    void SetBatchOutputer(TBatchOutputer *Outputer) { FBatchOutputer = Outputer; }
    bool Execute() override;
    /// Stops after the current row and skips the remaining items; reports "Stopped".
    void Stop() override;
    TGridDataConverter &GetConverter() { return FConverter; }
    TConvertItem &GetConvertItem() { return FItem; }

protected:
    virtual void ConvertItems();

private:
    void InstallTableCreator();
    void RemoveTableCreator();
    void ConfigItem();
    void Report(const QString &Text);
    // The display name of an item that is not run.
    QString NotAttemptedName(int Index);
    void ReportItemError(const QString &Message, const QString &Where);
    void ReportItemResult(const QString &Outcome);
    QString ItemWord() const;

    TConvertSession *FConvertSession = nullptr;
    TBatchOutputer *FBatchOutputer = nullptr;
    TGridDataConverter FConverter;
    TConvertItem FItem;
    TDBObjectFactory *FSourceDBFactory = nullptr;
    TDBObjectFactory *FDestDBFactory = nullptr;
    std::unique_ptr<TDestItemTableCreator> FTableCreator;
    TTableItemMapDestColumnOptions *FTableCreatorUser = nullptr;
    bool FStopped = false;
    int FItemCount = 0;
    int FTotalConverted = 0;
};
