/*
 * Builds the eight controllers of one wizard and ties them to the session and the UI packages. Six
 * controllers come from the session object factory for the session's type options; the rows-select
 * and misc controllers come from fixed class names. Add checks each one, registers it with the
 * form mapper in creation order, and keeps ownership in FControllers while a typed pointer is
 * stored for direct use. After the change wiring and the agent's session are set, every controller
 * gets its options first and its UI package second.
 */
#include "ui/wizard/UConvertSessionViewConfiguration.h"

#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/options/UConvertMiscOptions.h"
#include "session/options/UConvertRowsSelectOptions.h"
#include "session/options/UDestSetOptions.h"
#include "session/options/UItemMapOptions.h"
#include "session/options/USourceSetOptions.h"
#include "ui/wizard/UConvertUIPackage.h"
#include "ui/wizard/UDestSetController.h"
#include "ui/wizard/UFieldMapController.h"
#include "ui/wizard/UItemMapController.h"
#include "ui/wizard/UPreviewController.h"
#include "ui/wizard/USessionExecuteController.h"
#include "ui/wizard/USourceSetController.h"
#include "util/Exception.h"

namespace {

std::unique_ptr<TObject> ByName(const QString &ClassName)
{
    // Returns an empty pointer when nothing can be made for the name, and Add then reports it.
    return TRttiUtil::CreateObject(TRttiUtil::QualifiedNameOf(ClassName));
}

} // namespace

template <class T> T *TConvertSessionViewConfiguration::Add(std::unique_ptr<TObject> Object)
{
    // An empty object, from a factory with no controller for the kind or an unknown class name,
    // stops construction. The exception names the expected controller type.
    if (!Object)
        throw Exception(QStringLiteral("TConvertSessionViewConfiguration.Create: no controller for ")
                        + TypeDisplayName(typeid(T)));
    std::unique_ptr<T> controller = TRttiUtil::CastTo<T>(std::move(Object));
    T *result = controller.get();
    // The mapper keeps only a raw pointer. FMapper is declared after FControllers, so it is
    // destroyed first and never outlives the controllers it points to.
    FMapper.AddController(result);
    FControllers.push_back(std::move(controller));
    return result;
}

// FAgent is declared after FMapper, so the mapper is already constructed when the agent receives
// it.
TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(
    const TConvertSessionObjectFactory &Factory, TConvertSession &Session, TConvertUIPackage &Package,
    TSessionManager &Manager)
    : FAgent(FMapper, Manager)
{
    const TConvertTypeOptions &type = *Session.GetTypeOptions();
    FSourceSet = Add<TSourceSetController>(Factory.NewSourceSetController(type));
    FDestSet = Add<TDestSetController>(Factory.NewDestSetController(type));
    FItemMap = Add<TItemMapController>(Factory.NewItemMapController(type));
    FFieldMap = Add<TFieldMapController>(Factory.NewFieldMapController(type));
    FPreview = Add<TPreviewController>(Factory.NewPreviewController(type));
    // The rows-select and misc controllers are the same for every kind of conversion, so they are
    // made by class name rather than by the factory.
    FRowsSelect = Add<TDataConvertController>(ByName(QStringLiteral("TConvertRowsSelectController")));
    FExecute = Add<TSessionExecuteController>(Factory.NewExcuteController(type));
    FMisc = Add<TDataConvertController>(ByName(QStringLiteral("TConvertMiscController")));
    WireChanges();
    FAgent.SetSession(&Session);

    TSourceSetOptions *sourceSet = Session.GetSourceSetOptions();
    TDestSetOptions *destSet = Session.GetDestSetOptions();
    FSourceSet->SetOptions(sourceSet);
    FDestSet->SetOptions(destSet);
    FDestSet->SetSourceOptions(sourceSet);
    FItemMap->SetOptions(Session.GetItemMapOptions());
    // The field map and preview take the current entry of each set at this point. Later changes of
    // source or destination reach them through the wiring above.
    FFieldMap->SetSourceOptions(sourceSet->GetCurrent());
    FFieldMap->SetDestOptions(destSet->GetCurrent());
    FPreview->SetSourceOptions(sourceSet->GetCurrent());
    FPreview->SetDestOptions(destSet->GetCurrent());
    FRowsSelect->SetOptions(Session.GetRowsSelectOptions());
    // The execute controller gets the whole session rather than one options part.
    // TConvertSessionExecuteController casts it back to a TConvertSession.
    FExecute->SetOptions(&Session);
    FMisc->SetOptions(Session.GetMiscOptions());

    // Packages come after options because SetUIPackage creates the view and hooks its changes, and
    // the view then works with the options already set.
    FSourceSet->SetUIPackage(Package.SourceArea());
    FDestSet->SetUIPackage(Package.DestArea());
    FItemMap->SetUIPackage(Package.ItemMap());
    FFieldMap->SetUIPackage(Package.FieldMap());
    FPreview->SetUIPackage(Package.Preview());
    FRowsSelect->SetUIPackage(Package.RowsSelect());
    FExecute->SetUIPackage(Package.Execute());
    FMisc->SetUIPackage(Package.Misc());
}

TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration() = default;

void TConvertSessionViewConfiguration::WireChanges()
{
    // One change of the source set is passed on, in this order, to the destination set, item map,
    // field map and preview, each with the original sender.
    FSourceSet->OnChange = [this](QObject *sender) {
        FDestSet->SourceChanged(sender);
        FItemMap->SourceChanged(sender);
        FFieldMap->SourceChanged(sender);
        FPreview->SourceChanged(sender);
    };
    FDestSet->OnChange = [this](QObject *sender) {
        FItemMap->DestChanged(sender);
        FFieldMap->DestChanged(sender);
    };
    // The preview also follows the field map, so a change of mapping reaches it as well as a
    // change of source.
    FFieldMap->OnChange = [this](QObject *sender) { FPreview->MapChanged(sender); };
}
