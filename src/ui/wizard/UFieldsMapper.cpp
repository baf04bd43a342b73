/*
 * Binds a field map package to the Map Fields dialog, runs the dialog for one table and reads the
 * map string back from the controller handed in.
 */
#include "ui/wizard/UFieldsMapper.h"

#include "ui/wizard/UFieldMapUIPackage.h"
#include "ui/wizard/UFieldMapView.h"
#include "ui/wizard/UMapFieldsDlg.h"
#include "ui/wizard/UTableFieldMapController.h"

TFieldsMapper::TFieldsMapper(QWidget *Parent)
    : FDialog(std::make_unique<TMapFieldsDlg>(Parent)), FPackage(std::make_unique<TFieldMapUIPackage>())
{
    FPackage->BindControls(FDialog.get());
    // OK is refused only when a controller is set and its Validate fails.
    FDialog->OnValidate = [this] { return FController == nullptr || FController->Validate(); };
}

// Defined here, where the owned types are complete, as std::unique_ptr needs for its deleter.
TFieldsMapper::~TFieldsMapper() = default;

void TFieldsMapper::SetController(TTableFieldMapController *Controller)
{
    FController = Controller;
    // Controller must not be null; it is dereferenced at once.
    FController->SetUIPackage(FPackage.get());
}

bool TFieldsMapper::EditFieldsMap(const QString &SourceTable)
{
    FDialog->setWindowTitle(QStringLiteral("Map Fields - ") + SourceTable);
    return FDialog->Execute();
}

QString TFieldsMapper::GetFieldsMap() const
{
    return FController != nullptr ? FController->GetMapString() : QString();
}
