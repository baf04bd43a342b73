/*
 * Runs a convert session item by item. `Execute` saves the template unless run from the command
 * line. It binds a destination table creator when the session maps tables to tables, wires the
 * batch and convert outputers, and then hands over to `ConvertItems`. For each item, `ConfigOne`
 * selects it, `ConfigItem` copies its options into `FItem`, and `FConverter` converts it through
 * `FItem`. Each item is then classed as "Success", "Partly" or "Failed", and after a storage
 * failure every later item is only listed as not attempted. Text goes to the outputer and the
 * global log, per-item outcomes go to the batch outputer, and the table creator is unbound after
 * every run, failed or not.
 */
#include "engine/UConvertSessionExecutor.h"

#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "ddl/UDestItemTableCreator.h"
#include "engine/UBatchOutputer.h"
#include "engine/UConvertOutputer.h"
#include "engine/UStorageFailure.h"
#include "log/UExceptionStat.h"
#include "log/ULog.h"
#include "session/UConvertSession.h"
#include "session/UConvertTypeOptions.h"
#include "session/URttiUtil.h"
#include "session/options/UConvertMiscOptions.h"
#include "session/options/UItemTableCreator.h"
#include "session/options/UNItemSourceSetOptions.h"
#include "session/options/UNToNItemMapOptions.h"
#include "session/options/USourceOptions.h"
#include "session/options/UTableItemMapDestColumnOptions.h"
#include "util/Exception.h"

TConvertSessionExecutor::TConvertSessionExecutor()
{
    // The converter keeps a pointer to `FItem`, so the options that `ConfigItem` writes into
    // `FItem` are exactly what each `FConverter.Execute` reads. Both are members, so the pointer
    // lives as long as the converter.
    FConverter.SetConvertItem(&FItem);
}

TConvertSessionExecutor::~TConvertSessionExecutor() = default;

void TConvertSessionExecutor::SetSession(TTaskSession *Session)
{
    TSessionExecutor::SetSession(Session);
    // The base class keeps the generic session, used by `SaveTemplate`. `FConvertSession` is the
    // typed pointer every other method reads, so this must run before `Execute`.
    FConvertSession = TRttiUtil::CastTo<TConvertSession>(Session);
}

void TConvertSessionExecutor::SetConvertObjectFactories(TDBConvertObjectFactory *Source, TDBConvertObjectFactory *Dest)
{
    FItem.SetConvertObjectFactories(Source, Dest);
}

void TConvertSessionExecutor::SetDBObjectFactories(TDBObjectFactory *Source, TDBObjectFactory *Dest)
{
    FSourceDBFactory = Source;
    FDestDBFactory = Dest;
}

void TConvertSessionExecutor::InstallTableCreator()
{
    // The creator reads the run's source dictionary and writes through the run's destination
    // connection, so it can only be made once both sides are logged on, for this run.
    auto *itemMap = dynamic_cast<TNToNItemMapOptions *>(FConvertSession->GetItemMapOptions());
    // Only an N-to-N item map whose destination column options are the table kind gets a creator.
    // Any other map, or a missing database factory, leaves the session untouched and
    // `FTableCreatorUser` null.
    auto *destColumn = itemMap != nullptr ? dynamic_cast<TTableItemMapDestColumnOptions *>(itemMap->GetDestColumnOptions())
                                          : nullptr;
    if (destColumn == nullptr || FSourceDBFactory == nullptr || FDestDBFactory == nullptr)
        return;
    FTableCreator = std::make_unique<TDestItemTableCreator>(FSourceDBFactory->GetDictionary(),
                                                            FDestDBFactory->GetSqlExecutor(),
                                                            FDestDBFactory->GetDBTypeName());
    // The widening choice is read from this run's misc options each time a creator is installed.
    FTableCreator->SetWidenByData(FConvertSession->GetMiscOptions()->WidenCreatedTypes);
    destColumn->SetTableCreator(FTableCreator.get());
    // Remembered so that `RemoveTableCreator` gives the default creator back to exactly the
    // options object that got this one.
    FTableCreatorUser = destColumn;
}

void TConvertSessionExecutor::RemoveTableCreator()
{
    // The session outlives this run: it must not keep a creator bound to the run's connections.
    if (FTableCreatorUser != nullptr)
        FTableCreatorUser->SetTableCreator(TItemTableCreator::Default());
    FTableCreatorUser = nullptr;
    FTableCreator.reset();
}

bool TConvertSessionExecutor::Execute()
{
    // A command-line run does not save the session as a template.
    if (!FCmdLine)
        FSession->SaveTemplate();
    bool result = false;
    // Only `Exception` is caught; a raise from setup or from the loop is reported, and the result
    // stays false.
    try {
        InstallTableCreator();
        FItemCount = FConvertSession->GetItemCount();
        if (FBatchOutputer != nullptr) {
            FBatchOutputer->Start();
            FBatchOutputer->SetItemCount(FItemCount);
        }
        // Only a `TConvertOutputer` follows the converter's live status; any other outputer just
        // receives text lines.
        if (auto *outputer = dynamic_cast<TConvertOutputer *>(FOutputer)) {
            outputer->SetStatus(&FConverter.GetStatus());
            outputer->Attach();
        }
        ConvertItems();
        // `Finish` is reached only when the item loop ended without raising; on failure it is
        // skipped, but the creator is still released below.
        if (FTableCreator != nullptr)
            FTableCreator->Finish();
        result = true;
    } catch (const Exception &error) {
        if (FOutputer != nullptr)
            FOutputer->Output(error.message());
        TLog::Global()->Error(QStringLiteral("In TConvertSessionExecutor.Execute, ") + error.message());
    }
    // This runs on both the success and the failure path, so the session never keeps a creator
    // bound to this run's connections.
    RemoveTableCreator();
    TExceptionStat::ShowIfErrors(QStringLiteral("Convert Has Exception."));
    return result;
}

QString TConvertSessionExecutor::ItemWord() const
{
    // The source type picks the noun used in the summary: "TableSet" gives "tables",
    // "MongoCollectionSet" gives "collections", and any other type gives "files".
    const QString type = FConvertSession->GetTypeOptions()->SourceType;
    if (type == QLatin1String("TableSet"))
        return QStringLiteral("tables");
    return type == QLatin1String("MongoCollectionSet") ? QStringLiteral("collections") : QStringLiteral("files");
}

void TConvertSessionExecutor::ConfigItem()
{
    // These are the options of the item that `ConfigOne` just selected; `FConverter` reads them
    // through `FItem`.
    FItem.SourceOptions = FConvertSession->GetCurrentSourceOptions();
    FItem.DestOptions = FConvertSession->GetCurrentDestOptions();
    FItem.RowsSelectOptions = FConvertSession->GetRowsSelectOptions();
    FItem.MiscOptions = FConvertSession->GetMiscOptions();
}

void TConvertSessionExecutor::ConvertItems()
{
    const QString itemWord = ItemWord();
    FTotalConverted = 0;
    QStringList failed;
    QStringList succeeded;
    QStringList notAttempted;
    QString destinationFailure;
    int attempted = 0;
    FItem.GetBadFileCreator()->ForgetNames();
    Report(QStringLiteral("Start Convert"));
    // `FStopped`, set by `Stop`, ends the loop before the next item. It is cleared after the loop,
    // so a later `Execute` runs all its items again.
    for (int i = 0; i < FItemCount && !FStopped; ++i) {
        // Once `destinationFailure` is set it stays set, so every remaining index is only named
        // and never configured for conversion.
        if (!destinationFailure.isEmpty()) {
            // A destination that could not keep the rows of an item (a full disk, a file at its
            // size limit) would fail every later item alike, and partly.
            notAttempted.append(NotAttemptedName(i));
            continue;
        }
        // `attempted` counts every item that reached configuration, including those that then
        // failed; it is the "Converted" figure of the summary.
        ++attempted;
        QString configError;
        try {
            FConvertSession->ConfigOne(i);
            ConfigItem();
        } catch (const Exception &error) {
            configError = error.message();
        }
        // The current source options are read even when `ConfigOne` raised. An empty description
        // falls back to "Item on index: " + i, for example "Item on index: 3".
        TSourceOptions *source = FConvertSession->GetCurrentSourceOptions();
        QString name = source != nullptr ? source->GetDescription() : QString();
        if (name.isEmpty())
            name = QStringLiteral("Item on index: ") + QString::number(i);
        // `configError` is only assigned in the catch. A failed item is not converted and adds
        // nothing to `FTotalConverted`.
        if (!configError.isNull()) {
            ReportItemError(configError, QStringLiteral("ConvertSession.ConfigOne(") + QString::number(i) + QStringLiteral(")"));
            failed.append(name);
            continue;
        }
        // The counts are zeroed here, so an item that `CanConvert` rejects adds 0 rows and is then
        // classed by the checks below like any other item.
        FConverter.GetStatus().ConvertedRows = 0;
        FConverter.GetStatus().ErrorCount = 0;
        if (FItem.CanConvert()) {
            try {
                FConverter.Execute();
            } catch (const Exception &error) {
                // Only a `TStorageFailure` stops the remaining items; any other exception fails
                // just this item.
                if (dynamic_cast<const TStorageFailure *>(&error) != nullptr)
                    destinationFailure = error.message();
                // Rows of the item that are in the destination all the same are counted.
                FTotalConverted += FConverter.GetStatus().ConvertedRows;
                // The converter's step name, when it set one, is logged instead of the message,
                // together with the loop row count, so the log tells where within the item the
                // failure happened.
                const QString reason = FConverter.GetStepName().isEmpty() ? error.message() : FConverter.GetStepName();
                TLog::Global()->Debug(QStringLiteral("MaybeExceptReason: %1 , DataIndex: %2. ")
                                          .arg(reason)
                                          .arg(FConverter.GetLoopRowCount()));
                ReportItemError(error.message(), QStringLiteral("GridDataConverter.Execute"));
                failed.append(name);
                continue;
            }
        }
        try {
            // Errors from `AfterConvertOne` are logged at debug level only and do not change the
            // item's outcome.
            FConvertSession->AfterConvertOne(i);
        } catch (const Exception &error) {
            TLog::Global()->Debug(QStringLiteral("ConvertSession.AfterConvertOne(%1): ").arg(i) + error.message());
        }
        FTotalConverted += FConverter.GetStatus().ConvertedRows;
        // A stop or any row error makes the item "Partly": it is listed as failed, but its rows
        // were already added to the total.
        if (FConverter.IsStopped() || FConverter.GetStatus().ErrorCount > 0) {
            failed.append(name);
            ReportItemResult(QStringLiteral("Partly"));
        } else {
            succeeded.append(name);
            ReportItemResult(QStringLiteral("Success"));
        }
    }
    FStopped = false;
    Report(QStringLiteral("Total Convert Records: ") + QString::number(FTotalConverted));
    Report(QStringLiteral("End Convert"));
    // The summary is printed only for more than one item. Example: with 5 items and a storage
    // failure on the third, attempted is 3, failed is 1, succeeded is 2, and 2 names are listed as
    // not attempted.
    if (FItemCount > 1) {
        const QString word = QLatin1Char(' ') + itemWord;
        Report(QStringLiteral("Total ") + QString::number(FItemCount) + word);
        Report(QStringLiteral("Converted ") + QString::number(attempted) + word);
        // Succeeded is attempted minus failed, with "Partly" items counted among the failed.
        Report(QStringLiteral("Succeeded ") + QString::number(attempted - failed.count()) + word);
        Report(QStringLiteral("Failed (partly) ") + QString::number(failed.count()) + word);
        if (!failed.isEmpty()) {
            Report(QStringLiteral("Failed (partly) ") + itemWord + QStringLiteral(":"));
            for (const QString &name : failed)
                Report(name);
        }
    }
    if (!notAttempted.isEmpty()) {
        Report(QStringLiteral("Not attempted ") + QString::number(notAttempted.count()) + QLatin1Char(' ') + itemWord
               + QStringLiteral(", as the destination could not be written:"));
        for (const QString &name : notAttempted)
            Report(name);
    }
    // The grand total includes the rows of failed items that were counted in the catch above.
    if (FBatchOutputer != nullptr)
        FBatchOutputer->SetTotalRecords(FTotalConverted);
}

QString TConvertSessionExecutor::NotAttemptedName(int Index)
{
    // Configuring the item may need the destination that just failed; its source name does not.
    QString name;
    // The normal path is tried first. If configuring raises, the name falls back to the Index-th
    // entry of an N-item source set (`QList::value` gives an empty string out of range), and
    // finally to "Item on index: " + Index.
    try {
        FConvertSession->ConfigOne(Index);
        TSourceOptions *source = FConvertSession->GetCurrentSourceOptions();
        name = source != nullptr ? source->GetDescription() : QString();
    } catch (const Exception &) {
        if (auto *set = dynamic_cast<TNItemSourceSetOptions *>(FConvertSession->GetSourceSetOptions()))
            name = set->GetItems().value(Index);
    }
    return name.isEmpty() ? QStringLiteral("Item on index: ") + QString::number(Index) : name;
}

void TConvertSessionExecutor::Report(const QString &Text)
{
    // Each report line also reaches the global debug log, even when there is no outputer.
    if (FOutputer != nullptr)
        FOutputer->Output(Text);
    TLog::Global()->Debug(Text);
}

void TConvertSessionExecutor::ReportItemError(const QString &Message, const QString &Where)
{
    if (FOutputer != nullptr) {
        FOutputer->Output(QStringLiteral("Convert Failed"));
        FOutputer->Output(QStringLiteral("ConvertSessionExecutor.Convert ") + Where + QStringLiteral(" Exception"));
        FOutputer->Output(Message);
        // The message is compared after trimming, so blanks or a line end around it do not hide
        // the match.
        if (Message.trimmed() == QLatin1String("I/O error 32"))
            FOutputer->Output(QStringLiteral("Please close data file if it is opened in other application."));
    }
    // The batch outputer is told "Failed" whether or not a text outputer exists.
    ReportItemResult(QStringLiteral("Failed"));
    TLog::Global()->Error(QStringLiteral("In ") + Where + QStringLiteral(", ") + Message);
}

void TConvertSessionExecutor::ReportItemResult(const QString &Outcome)
{
    if (FBatchOutputer == nullptr)
        return;
    FBatchOutputer->SetItem(FConvertSession->GetCurrentSourceName());
    FBatchOutputer->SetStatus(Outcome);
    // A failed item sends no converted count; "Success" and "Partly" send this item's
    // `ConvertedRows`.
    if (Outcome != QLatin1String("Failed"))
        FBatchOutputer->SetConvertedCount(FConverter.GetStatus().ConvertedRows);
    FBatchOutputer->SetDestination(FConvertSession->GetCurrentDestName());
}

void TConvertSessionExecutor::Stop()
{
    // `FStopped` skips the remaining items, while `FConverter.Stop` ends the current one; the flag
    // is checked before each item.
    FStopped = true;
    FConverter.Stop();
    if (FOutputer != nullptr)
        FOutputer->Output(QStringLiteral("Stopped"));
}
