/*
 * Registers the wizard's mapping and run classes with TRttiUtil so that they can be created by
 * name. These are the field-map, preview, rows-select, misc and execute packages with their
 * controllers, and the item map controller with its three column controllers. The summary, output
 * and item-map dialogs are registered as component classes with QWidget as the second type
 * argument.
 */
#include "ui/wizard/UMapRunClassInit.h"

#include "session/URttiUtil.h"
#include "ui/wizard/UConvertExecuteUIPackage.h"
#include "ui/wizard/UConvertMiscController.h"
#include "ui/wizard/UConvertMiscUIPackage.h"
#include "ui/wizard/UConvertRowsSelectController.h"
#include "ui/wizard/UConvertRowsSelectUIPackage.h"
#include "ui/wizard/UConvertSessionExecuteController.h"
#include "ui/wizard/UFieldMapUIPackage.h"
#include "ui/wizard/UGridPreviewController.h"
#include "ui/wizard/UGridPreviewUIPackage.h"
#include "ui/wizard/UItemMapDlg.h"
#include "ui/wizard/UItemMapUIPackage.h"
#include "ui/wizard/UNItemConvertExecuteUIPackage.h"
#include "ui/wizard/UNItemConvertSessionExecuteController.h"
#include "ui/wizard/UNToNItemMapController.h"
#include "ui/wizard/UOutputAllDlg.h"
#include "ui/wizard/UOutputDlg.h"
#include "ui/wizard/UPreviewSummaryDlg.h"
#include "ui/wizard/USimpleSummaryDlg.h"
#include "ui/wizard/UTableFieldMapController.h"
#include "ui/wizard/UTableItemMapDestColumnController.h"
#include "ui/wizard/UTableItemMapFiledsConfigColumnController.h"
#include "ui/wizard/UTableItemMapSourceColumnController.h"

void RegisterMapRunClasses()
{
    TRttiUtil::RegisterClass<TFieldMapUIPackage>();
    TRttiUtil::RegisterClass<TTableFieldMapController>();
    TRttiUtil::RegisterClass<TGridPreviewUIPackage>();
    TRttiUtil::RegisterClass<TGridPreviewController>();
    TRttiUtil::RegisterClass<TConvertRowsSelectUIPackage>();
    TRttiUtil::RegisterClass<TConvertRowsSelectController>();
    TRttiUtil::RegisterClass<TConvertMiscUIPackage>();
    TRttiUtil::RegisterClass<TConvertMiscController>();
    TRttiUtil::RegisterClass<TConvertExecuteUIPackage>();
    TRttiUtil::RegisterClass<TNItemConvertExecuteUIPackage>();
    TRttiUtil::RegisterClass<TConvertSessionExecuteController>();
    TRttiUtil::RegisterClass<TNItemConvertSessionExecuteController>();
    TRttiUtil::RegisterClass<TItemMapUIPackage>();
    // TNToNItemMapController is registered under its qualified name with a creator that passes the
    // TCreateArgs on. Its constructor reads Args.Options to pick its column controllers, and
    // throws when those are not convert type options.
    TRttiUtil::RegisterClass(TRttiUtil::QualifiedNameOf(QStringLiteral("TNToNItemMapController")),
                             [](const TCreateArgs &Args) { return std::make_unique<TNToNItemMapController>(Args); });
    TRttiUtil::RegisterClass<TTableItemMapSourceColumnController>();
    TRttiUtil::RegisterClass<TTableItemMapDestColumnController>();
    TRttiUtil::RegisterClass<TTableItemMapFiledsConfigColumnController>();

    // TItemMapDlg, registered last, is the class that TNToNWizard creates by the name
    // "TItemMapDlg" for its item map page.
    TRttiUtil::RegisterComponentClass<TPreviewSummaryDlg, QWidget>();
    TRttiUtil::RegisterComponentClass<TSimpleSummaryDlg, QWidget>();
    TRttiUtil::RegisterComponentClass<TOutputDlg, QWidget>();
    TRttiUtil::RegisterComponentClass<TOutputAllDlg, QWidget>();
    TRttiUtil::RegisterComponentClass<TItemMapDlg, QWidget>();
}
