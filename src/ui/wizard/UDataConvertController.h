// Base of the wizard's controllers: copies values between one role's options and its view.
#pragma once

#include "session/URttiUtil.h"
#include "session/USessionPageController.h"
#include "ui/wizard/UDataConvertView.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class TUIPackage;

// A controller gets its options (SetOptions) and its UI package (SetUIPackage, which makes the
// view and hands the sub-controllers their parts). Every user edit arrives through the view at
// ViewChanged: the options are saved at once and the change goes up to OnChange, after the
// options have refreshed what follows from them (RefreshOptions). Composite controllers create
// their sub-controllers in their constructor and override InitUIForSubControllers.
class TDataConvertController : public TSessionPageController
{
public:
    ~TDataConvertController() override;

    // Set by the view configuration or by a parent controller.
    std::function<void(QObject *Sender)> OnChange;

    // Copies the view's values into the options; nothing in the base.
    virtual void SaveOptions();
    // Shows the options in the view; nothing in the base.
    virtual void LoadOptions();
    // Builds the view from the UI package; nothing in the base.
    virtual void CreateView();
    // Hands each sub-controller its part of the package; a composite must override it.
    virtual void InitUIForSubControllers();
    // Checks beyond the view's own validation; true in the base.
    virtual bool CheckValid();
    // Remembers the options; a composite passes the matching parts to its sub-controllers.
    virtual void SetOptions(TObject *Options);

    // Stores the package, builds the view, connects it, then serves the sub-controllers.
    void SetUIPackage(TUIPackage *Package);
    // The view's edit: save, then report it.
    void ViewChanged(QObject *Sender);
    // Refreshes the options' derived data and calls OnChange, only when OnChange is set.
    void DoChange(QObject *Sender);
    // Own LoadOptions, then every sub-controller's, in order.
    void LoadSessionOptions() override;
    // Every sub-controller's SaveSessionOptions, then own SaveOptions.
    void SaveSessionOptions() override;
    // The view's and own checks, then the sub-controllers' in order, stopping at the first
    // failure.
    bool Validate() override;
    // Saves everything, then reports a change without a sender.
    void SaveAndNotify();

    TUIPackage *GetUIPackage() const { return FUIPackage; }
    TObject *GetOptions() const { return FOptions; }
    TDataConvertView *GetView() const { return FView.get(); }

protected:
    // What follows from the options after an edit: nothing in the base; source controllers
    // re-read the columns and sample rows, destination controllers the table structure.
    virtual void RefreshOptions();

    // Takes Controller as the next sub-controller.
    template <class T> T *AddSubController(std::unique_ptr<T> Controller)
    {
        T *result = Controller.get();
        FSubControllers.push_back(std::move(Controller));
        return result;
    }
    // Takes a controller made by name, checked to be a T.
    template <class T> T *AddSubController(std::unique_ptr<TObject> Controller)
    {
        return AddSubController(TRttiUtil::CastTo<T>(std::move(Controller)));
    }

    const std::vector<std::unique_ptr<TDataConvertController>> &SubControllers() const
    {
        return FSubControllers;
    }

    TUIPackage *FUIPackage = nullptr;
    TObject *FOptions = nullptr;
    std::unique_ptr<TDataConvertView> FView;

private:
    std::vector<std::unique_ptr<TDataConvertController>> FSubControllers;
};
