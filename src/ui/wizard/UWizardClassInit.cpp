#include "ui/wizard/UWizardClassInit.h"

#include "session/URttiUtil.h"
#include "ui/wizard/U1ItemDestSetController.h"
#include "ui/wizard/U1ItemSourceSetController.h"
#include "ui/wizard/UBatchConvertUIPackage.h"
#include "ui/wizard/UMapRunClassInit.h"
#include "ui/wizard/UNItemDestSetController.h"
#include "ui/wizard/UNItemDestSetUIPackage.h"
#include "ui/wizard/UNItemSourceSetController.h"
#include "ui/wizard/UNItemSourceSetUIPackage.h"
#include "ui/wizard/UNullFieldMapController.h"
#include "ui/wizard/UNullItemMapController.h"
#include "ui/wizard/UNullItemMapUIPackage.h"
#include "ui/wizard/UNullPreviewController.h"
#include "ui/wizard/UOpenQueryDlg.h"
#include "ui/wizard/UOpenTableDlg.h"
#include "ui/wizard/UQuerySourceController.h"
#include "ui/wizard/UQuerySourceUIPackage.h"
#include "ui/wizard/USchemaChoiceController.h"
#include "ui/wizard/USchemaChoiceUIPackage.h"
#include "ui/wizard/USchemaContainController.h"
#include "ui/wizard/USchemaContainUIPackage.h"
#include "ui/wizard/USelectDestDBSchemaDlg.h"
#include "ui/wizard/USelectSourceDBSchemaDlg.h"
#include "ui/wizard/USetTableDlg.h"
#include "ui/wizard/UShowDataSourceController.h"
#include "ui/wizard/UShowDataSourceUIPackage.h"
#include "ui/wizard/UTableDestController.h"
#include "ui/wizard/UTableDestUIPackage.h"
#include "ui/wizard/UTableSourceController.h"
#include "ui/wizard/UTableSourceUIPackage.h"
#include "util/Exception.h"

namespace {

// Argument Index of a class created with type texts.
QString Arg(const TCreateArgs &Args, int Index, const QString &ClassName)
{
    if (Index >= Args.Texts.count())
        throw Exception(ClassName + QStringLiteral(".Create Error: missing argument ") + QString::number(Index + 1));
    return Args.Texts.at(Index);
}

// Registers T, whose constructor takes its first ArgCount type texts.
template <class T, int ArgCount> void RegisterWithTexts()
{
    const QString name = TypeDisplayName(typeid(T));
    TRttiUtil::RegisterClass(TRttiUtil::QualifiedNameOf(name), [name](const TCreateArgs &Args) {
        if constexpr (ArgCount == 1)
            return std::unique_ptr<TObject>(new T(Arg(Args, 0, name)));
        else
            return std::unique_ptr<TObject>(new T(Arg(Args, 0, name), Arg(Args, 1, name)));
    });
}

void RegisterFramework()
{
    TRttiUtil::RegisterClass<TConvertUIPackage>();
    TRttiUtil::RegisterClass<TBatchConvertUIPackage>();
    TRttiUtil::RegisterClass<TPartUIPackage>();
    TRttiUtil::RegisterClass<TNullItemMapUIPackage>();
    TRttiUtil::RegisterClass<TNullItemMapController>();
    TRttiUtil::RegisterClass<TNullFieldMapController>();
    TRttiUtil::RegisterClass<TNullPreviewController>();
}

void RegisterSourcePages()
{
    TRttiUtil::RegisterClass<TTableSourceUIPackage>();
    TRttiUtil::RegisterClass<TQuerySourceUIPackage>();
    TRttiUtil::RegisterClass<TSchemaChoiceUIPackage>();
    TRttiUtil::RegisterClass<TTableSourceController>();
    TRttiUtil::RegisterClass<TQuerySourceController>();
    TRttiUtil::RegisterClass<TSchemaChoiceController>();
    RegisterWithTexts<TShowDataSourceUIPackage, 1>();
    RegisterWithTexts<TShowDataSourceController, 1>();
    RegisterWithTexts<TNItemSourceSetUIPackage, 2>();
    RegisterWithTexts<T1ItemSourceSetController, 1>();
    RegisterWithTexts<TNItemSourceSetController, 2>();
    TRttiUtil::RegisterComponentClass<TOpenTableDlg, QWidget>();
    TRttiUtil::RegisterComponentClass<TOpenQueryDlg, QWidget>();
    TRttiUtil::RegisterComponentClass<TSelectSourceDBSchemaDlg, QWidget>();
}

void RegisterDestPages()
{
    TRttiUtil::RegisterClass<TTableDestUIPackage>();
    TRttiUtil::RegisterClass<TTableDestController>();
    TRttiUtil::RegisterClass<TSchemaContainUIPackage>();
    TRttiUtil::RegisterClass<TSchemaContainController>();
    RegisterWithTexts<TNItemDestSetUIPackage, 1>();
    RegisterWithTexts<T1ItemDestSetController, 1>();
    RegisterWithTexts<TNItemDestSetController, 1>();
    TRttiUtil::RegisterComponentClass<TSetTableDlg, QWidget>();
    TRttiUtil::RegisterComponentClass<TSelectDestDBSchemaDlg, QWidget>();
}

} // namespace

void RegisterWizardClasses()
{
    if (TRttiUtil::IsRegistered(TRttiUtil::QualifiedNameOf(QStringLiteral("TConvertUIPackage"))))
        return;
    RegisterFramework();
    RegisterSourcePages();
    RegisterDestPages();
    RegisterMapRunClasses();
}
