// Base of the wizard's UI packages: which controls of a page belong to one role.
//
// How the wizard's pieces are added (every piece is created by name, so nothing here includes
// the pages or controllers of a role):
//  * A page is a TWizardDlg (UWizardDlg.h) whose own Designer form fills pnlWork; its object
//    names are the component names the packages look for. Register it in UWizardClassInit.cpp
//    with TRttiUtil::RegisterComponentClass<TMyDlg, QWidget>() and, when it serves a type and
//    role, in the session object factory's NewDialog.
//  * A UI package derives from TUIPackage and finds its controls in BindControls with
//    FindControlOrRaise (required) or FindControl (optional); it keeps plain pointers.
//  * A view derives from TDataConvertView (UDataConvertView.h); it fills its controls between
//    DisableEvents and EnableEvents and connects user edits with RegisterEvent, so that only
//    edits reach OnChange.
//  * A controller derives from TDataConvertController (UDataConvertController.h) or from the
//    role base the view configuration casts it to (USourceSetController.h, UDestSetController.h,
//    UItemMapController.h, UFieldMapController.h, UPreviewController.h,
//    USessionExecuteController.h); it casts its package and options with TRttiUtil::CastTo,
//    makes its view in CreateView and copies values in LoadOptions / SaveOptions.
//  * Every class the factory or the wizard creates by name is registered in
//    RegisterWizardClasses (UWizardClassInit.cpp), which the wizard calls before it builds
//    anything; the mapping and run units register in RegisterMapRunClasses, which it calls.
#pragma once

#include "util/Exception.h"
#include "util/UObject.h"

#include <QString>
#include <QWidget>

class TUIPackage : public TObject
{
public:
    // Finds the role's controls on Page and keeps them; a missing required control raises.
    virtual void BindControls(QWidget *Page) = 0;

    // The control named Name on Page, or "Can not find '<name>' in '<page name>'".
    template <class T> static T *FindControlOrRaise(QWidget *Page, const QString &Name)
    {
        T *control = FindControl<T>(Page, Name);
        if (control == nullptr)
            throw Exception(QStringLiteral("Can not find '") + Name + QStringLiteral("' in '")
                            + (Page != nullptr ? Page->objectName() : QString())
                            + QLatin1Char('\''));
        return control;
    }

    // The control named Name on Page, or null.
    template <class T> static T *FindControl(QWidget *Page, const QString &Name)
    {
        return Page != nullptr ? Page->findChild<T *>(Name) : nullptr;
    }
};
