/*
 * Edits the schema of either a single table destination or the Tables To Tables container,
 * whichever options it is given. Save/LoadOptions test for TTableDestOptions first and treat
 * anything else as TSchemaContainOptions, which holds because SetOptions lets through only those
 * two types.
 */
#include "ui/wizard/UDestSchemaController.h"

#include "session/options/USchemaContainOptions.h"
#include "session/options/UTableDestOptions.h"
#include "ui/wizard/UDestSchemaUIPackage.h"
#include "ui/wizard/UDestSchemaView.h"
#include "ui/wizard/UWizardSides.h"
#include "util/Exception.h"

void TDestSchemaController::SetOptions(TObject *Options)
{
    // Two option types are accepted, so each is tested; the exception names the real class, or nil
    // when Options is null.
    if (dynamic_cast<TTableDestOptions *>(Options) == nullptr
        && dynamic_cast<TSchemaContainOptions *>(Options) == nullptr)
        throw Exception(QStringLiteral("Cast Error: TObject to TTableDestOptions, Real type: ")
                        + (Options != nullptr ? Options->ClassName() : QStringLiteral("nil")));
    TDataConvertController::SetOptions(Options);
}

void TDestSchemaController::CreateView()
{
    // The view gets the destination side's dictionary, which supplies its schemas and tables.
    FView = std::make_unique<TDestSchemaView>(*TRttiUtil::CastTo<TDestSchemaUIPackage>(FUIPackage),
                                              DestDictionary());
}

TDestSchemaView *TDestSchemaController::View() const
{
    return static_cast<TDestSchemaView *>(FView.get());
}

void TDestSchemaController::SaveOptions()
{
    if (auto *table = dynamic_cast<TTableDestOptions *>(FOptions))
        table->SetSchema(View()->GetSchema());
    else
        static_cast<TSchemaContainOptions *>(FOptions)->SetSchema(View()->GetSchema());
}

void TDestSchemaController::LoadOptions()
{
    if (auto *table = dynamic_cast<TTableDestOptions *>(FOptions))
        View()->SelectSchema(table->GetSchema());
    else
        View()->SelectSchema(static_cast<TSchemaContainOptions *>(FOptions)->GetSchema());
}
