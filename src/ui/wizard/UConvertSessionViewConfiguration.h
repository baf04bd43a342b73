// The eight controllers of one wizard, wired to the session, the UI packages and each other.
#pragma once

#include "session/UConvertSessionFormMapper.h"
#include "session/UConvertSessionSaveLoadAgent.h"
#include "util/UObject.h"

#include <memory>
#include <vector>

class TConvertSession;
class TConvertSessionObjectFactory;
class TConvertUIPackage;
class TDataConvertController;
class TDestSetController;
class TFieldMapController;
class TItemMapController;
class TPreviewController;
class TSessionExecuteController;
class TSessionManager;
class TSourceSetController;

// Owns the controllers (in the order below, which is also the order in which the form mapper
// loads and saves them), the form mapper and the save/load agent. Construction creates the
// controllers, wires their changes (source set -> destination set, item map, field map,
// preview; destination set -> item map, field map; field map -> preview), gives each its
// options and then its UI package, whose controls must be bound to their pages already.
class TConvertSessionViewConfiguration
{
public:
    TConvertSessionViewConfiguration(const TConvertSessionObjectFactory &Factory,
                                     TConvertSession &Session, TConvertUIPackage &Package,
                                     TSessionManager &Manager);
    ~TConvertSessionViewConfiguration();

    TSourceSetController *SourceSetController() const { return FSourceSet; }
    TDestSetController *DestSetController() const { return FDestSet; }
    TItemMapController *ItemMapController() const { return FItemMap; }
    TFieldMapController *FieldMapController() const { return FFieldMap; }
    TPreviewController *PreviewController() const { return FPreview; }
    TDataConvertController *RowsSelectController() const { return FRowsSelect; }
    TSessionExecuteController *ExecuteController() const { return FExecute; }
    TDataConvertController *MiscController() const { return FMisc; }

    TConvertSessionFormMapper &FormMapper() { return FMapper; }
    TConvertSessionSaveLoadAgent &SaveLoadAgent() { return FAgent; }

private:
    template <class T> T *Add(std::unique_ptr<TObject> Object);
    void WireChanges();

    std::vector<std::unique_ptr<TDataConvertController>> FControllers;
    TSourceSetController *FSourceSet = nullptr;
    TDestSetController *FDestSet = nullptr;
    TItemMapController *FItemMap = nullptr;
    TFieldMapController *FFieldMap = nullptr;
    TPreviewController *FPreview = nullptr;
    TDataConvertController *FRowsSelect = nullptr;
    TSessionExecuteController *FExecute = nullptr;
    TDataConvertController *FMisc = nullptr;
    TConvertSessionFormMapper FMapper;
    TConvertSessionSaveLoadAgent FAgent;
};
