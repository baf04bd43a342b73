// The UI packages of a whole wizard, one per role.
#pragma once

#include "ui/wizard/UUIPackage.h"

#include <memory>

class TConvertSessionObjectFactory;
class TConvertTypeOptions;

// Made by name (the factory's NewConvertUIPackage), then Init creates the eight role packages
// for the kind. BindControls binds all eight to one page; the wizard binds each page only the
// packages whose controls it carries.
class TConvertUIPackage : public TUIPackage
{
public:
    TConvertUIPackage();
    ~TConvertUIPackage() override;

    // Creates the packages of TypeOptions' kind (TypeOptions is kept, not owned).
    virtual void Init(const TConvertSessionObjectFactory &Factory, const TConvertTypeOptions &TypeOptions);
    void BindControls(QWidget *Page) override;

    TUIPackage *SourceArea() const { return FSourceArea.get(); }
    TUIPackage *DestArea() const { return FDestArea.get(); }
    TUIPackage *ItemMap() const { return FItemMap.get(); }
    TUIPackage *FieldMap() const { return FFieldMap.get(); }
    TUIPackage *Preview() const { return FPreview.get(); }
    TUIPackage *RowsSelect() const { return FRowsSelect.get(); }
    TUIPackage *Misc() const { return FMisc.get(); }
    TUIPackage *Execute() const { return FExecute.get(); }
    const TConvertTypeOptions *TypeOptions() const { return FTypeOptions; }

private:
    std::unique_ptr<TUIPackage> FSourceArea;
    std::unique_ptr<TUIPackage> FDestArea;
    std::unique_ptr<TUIPackage> FItemMap;
    std::unique_ptr<TUIPackage> FFieldMap;
    std::unique_ptr<TUIPackage> FPreview;
    std::unique_ptr<TUIPackage> FRowsSelect;
    std::unique_ptr<TUIPackage> FMisc;
    std::unique_ptr<TUIPackage> FExecute;
    const TConvertTypeOptions *FTypeOptions = nullptr;
};
