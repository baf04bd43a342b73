/*
 * Implements one conversion session. The constructor asks the global session object factory for
 * source set, destination set and item map options that suit the type options, and links the item
 * map to both sets. It then keeps all six objects in FModels and keeps typed pointers to them
 * alongside. Saving, loading, comparing and debug logging all walk FModels, so the order of the
 * Keep calls sets the order of each. Converting one item runs through ConfigOne and
 * AfterConvertOne, which go to the item map.
 */
#include "session/UConvertSession.h"

#include "log/ULog.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "session/options/UConvertMiscOptions.h"
#include "session/options/UConvertRowsSelectOptions.h"
#include "session/options/UDestOptions.h"
#include "session/options/UDestSetOptions.h"
#include "session/options/UItemMapOptions.h"
#include "session/options/USourceOptions.h"
#include "session/options/USourceSetOptions.h"
#include "util/Exception.h"

#include <QFileInfo>

namespace {
// Raises instead of handing out a null reference when no factory is set. Each factory use in this
// file goes through here, so a session can't be built, cloned or have its type guessed from an
// extension before the global is assigned.
TConvertSessionObjectFactory &Factory()
{
    if (CurrentSessionObjectFactory == nullptr)
        throw Exception(QStringLiteral("TConvertSession Error: no session object factory"));
    return *CurrentSessionObjectFactory;
}

// Keeps an owned object in FModels and returns it as T.
template <class T>
T *Keep(std::vector<std::unique_ptr<TDataConvertModel>> &Models, std::unique_ptr<T> Object)
{
    // The raw pointer is taken before the move, because the unique_ptr is empty after push_back.
    // The conversion to TDataConvertModel also requires T to derive from it.
    T *raw = Object.get();
    Models.push_back(std::move(Object));
    return raw;
}
} // namespace

TConvertSession::TConvertSession(std::unique_ptr<TConvertTypeOptions> TypeOptions)
{
    TConvertSessionObjectFactory &factory = Factory();
    const TConvertTypeOptions &type = *TypeOptions;
    // The factory returns plain TObjects. CastTo turns each into the options type this session
    // needs, before ownership moves into FModels.
    auto source = TRttiUtil::CastTo<TSourceSetOptions>(factory.NewSourceSetOptions(type));
    auto dest = TRttiUtil::CastTo<TDestSetOptions>(factory.NewDestSetOptions(type));
    auto itemMap = TRttiUtil::CastTo<TItemMapOptions>(factory.NewItemMapOptions(type));
    // The item map keeps plain pointers to both sets. These stay valid because FModels owns the
    // sets for as long as the session lives.
    itemMap->SetSourceSetOptions(source.get());
    itemMap->SetDestSetOptions(dest.get());

    // TypeOptions is moved only after every factory call, since the reference type points into it.
    // NewItemMapOptions may keep a pointer to that same object, which FModels now owns.
    FTypeOptions = Keep(FModels, std::move(TypeOptions));
    FSourceSetOptions = Keep(FModels, std::move(source));
    FDestSetOptions = Keep(FModels, std::move(dest));
    FItemMapOptions = Keep(FModels, std::move(itemMap));
    FRowsSelectOptions = Keep(FModels, std::make_unique<TConvertRowsSelectOptions>());
    FMiscOptions = Keep(FModels, std::make_unique<TConvertMiscOptions>());
}

// Popping from the back destroys the objects in reverse order of creation: misc, rows select, item
// map, destination set, source set, type.
TConvertSession::~TConvertSession()
{
    // The item map refers to the set options; it goes first.
    while (!FModels.empty())
        FModels.pop_back();
}

// Comparison is by position. Both sessions build FModels in the same order, so entry i is the same
// kind of options on each side.
bool TConvertSession::IsSame(const TTaskSession *Other) const
{
    const auto *other = dynamic_cast<const TConvertSession *>(Other);
    if (other == nullptr || FModels.size() != other->FModels.size())
        return false;
    for (size_t i = 0; i < FModels.size(); ++i) {
        if (!FModels[i]->IsSame(other->FModels[i].get()))
            return false;
    }
    return true;
}

void TConvertSession::SaveContent(const QString &FileName)
{
    // Every model writes into the same section of the same file.
    const QString section = EnsureSectionName();
    for (const auto &model : FModels)
        model->SaveToFile(FileName, section);
}

void TConvertSession::LoadContent(const QString &FileName)
{
    const QString section = EnsureSectionName();
    for (const auto &model : FModels) {
        // AfterLoad runs right after that model's own load. It therefore sees the models before it
        // already loaded, while later models still hold their earlier state.
        model->LoadFromFile(FileName, section);
        model->AfterLoad();
    }
    // A file such as "job.xyz" with no stored ConvertType takes the type registered for ".xyz".
    if (FTypeOptions->ConvertType.isEmpty()) {
        const QString suffix = QFileInfo(FileName).suffix();
        FTypeOptions->ConvertType = Factory().GetConvertTypeByExt(QLatin1Char('.') + suffix);
    }
}

bool TConvertSession::IsEmpty() const
{
    // A session that already has a file name never counts as empty, even with no items.
    if (!FFileName.isEmpty())
        return false;
    if (FDestSetOptions->GetDescription().isEmpty())
        return true;
    return FItemMapOptions->GetItemCount() == 0;
}

std::unique_ptr<TTaskSession> TConvertSession::CreateSameKind() const
{
    // The new session gets a copy of the type options only. The clone is a temporary that
    // NewSession copies again, and none of the other options carry over.
    return Factory().NewSession(*FTypeOptions->Clone());
}

QString TConvertSession::GetDescription() const
{
    return QStringLiteral("From : ") + FSourceSetOptions->GetDescription() + QStringLiteral("\r\n")
           + QStringLiteral("To : ") + FDestSetOptions->GetDescription();
}

int TConvertSession::GetItemCount() const
{
    return FItemMapOptions->GetItemCount();
}

void TConvertSession::ConfigOne(int Index)
{
    // The item is selected before logging, so the debug lines show the options for item Index.
    FItemMapOptions->SelectItem(Index);
    LogOptions();
}

void TConvertSession::AfterConvertOne(int)
{
    // Index is not used; the item map moves past its own current item.
    FItemMapOptions->AfterConvertItem();
}

QString TConvertSession::GetCurrentSourceName() const
{
    return GetCurrentSourceOptions()->GetItemName();
}

QString TConvertSession::GetCurrentDestName() const
{
    return GetCurrentDestOptions()->GetItemName();
}

void TConvertSession::LogOptions() const
{
    TLogger *log = TLog::Global();
    for (const auto &model : FModels)
        log->Debug(model->GetDebugInfo());
}

TSourceOptions *TConvertSession::GetCurrentSourceOptions() const
{
    return FSourceSetOptions->GetCurrent();
}

TDestOptions *TConvertSession::GetCurrentDestOptions() const
{
    return FDestSetOptions->GetCurrent();
}
