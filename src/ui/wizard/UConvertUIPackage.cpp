/*
 * Holds the eight role UI packages of one wizard. Init fills them, with five from the session
 * object factory for the type options and rows-select and misc by class name, each cast to
 * TUIPackage. BindControls then hands one page to every package that exists. The getters return
 * null until Init has run.
 */
#include "ui/wizard/UConvertUIPackage.h"

#include "session/UConvertSessionObjectFactory.h"

namespace {

std::unique_ptr<TUIPackage> Package(std::unique_ptr<TObject> Object)
{
    return TRttiUtil::CastTo<TUIPackage>(std::move(Object));
}

std::unique_ptr<TUIPackage> PackageByName(const QString &ClassName)
{
    return Package(TRttiUtil::CreateObject(TRttiUtil::QualifiedNameOf(ClassName)));
}

} // namespace

TConvertUIPackage::TConvertUIPackage() = default;

TConvertUIPackage::~TConvertUIPackage() = default;

void TConvertUIPackage::Init(const TConvertSessionObjectFactory &Factory,
                             const TConvertTypeOptions &TypeOptions)
{
    // Only a pointer is kept, so TypeOptions must outlive this package. The wizard destroys its
    // package before its type options.
    FTypeOptions = &TypeOptions;
    FSourceArea = Package(Factory.NewSourceAreaUIPackage(TypeOptions));
    FDestArea = Package(Factory.NewDestAreaUIPackage(TypeOptions));
    FItemMap = Package(Factory.NewItemMapUIPackage(TypeOptions));
    FFieldMap = Package(Factory.NewFieldMapUIPackage(TypeOptions));
    FPreview = Package(Factory.NewPreviewUIPackage(TypeOptions));
    FRowsSelect = PackageByName(QStringLiteral("TConvertRowsSelectUIPackage"));
    FMisc = PackageByName(QStringLiteral("TConvertMiscUIPackage"));
    FExecute = Package(Factory.NewExecuteUIPackage(TypeOptions));
}

void TConvertUIPackage::BindControls(QWidget *Page)
{
    for (TUIPackage *package : {FSourceArea.get(), FDestArea.get(), FItemMap.get(), FFieldMap.get(),
                                FPreview.get(), FRowsSelect.get(), FMisc.get(), FExecute.get()}) {
        // A role that Init left null is skipped instead of dereferenced.
        if (package != nullptr)
            package->BindControls(Page);
    }
}
