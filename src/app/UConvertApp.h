// The application object layer that owns the session object factory.
#pragma once

#include "app/UApp.h"

#include <memory>

class TConvertSessionObjectFactory;
class TDBLogonOption;
class TLogonBatchFileCreator;
class TSessionManager;

// Creates and publishes the objects that both run modes share, runs one mode and then frees
// itself. Construction is two-phase because the objects come from virtual operations of the
// subclasses: Create builds the object and then the shared objects.
class TConvertApp : public TApp
{
public:
    ~TConvertApp() override;

    // The running application object as a TConvertApp; raises "TConvertApp not create." when
    // there is none.
    static TConvertApp *ConvertAppInstance();

    // Runs one mode, then frees the application object: the object must not be used after Run
    // returns.
    int Run() override;

    // Frees the running application object and its shared objects, in the order in which they
    // were created; nothing happens when there is none.
    static void FreeInstance();

    TConvertSessionObjectFactory *SessionObjectFactory() const { return FSessionObjectFactory.get(); }
    // Saves sessions for every wizard; it makes batch files through LogonBatchFileCreator.
    TSessionManager *SessionManager() const { return FSessionManager.get(); }
    TLogonBatchFileCreator *LogonBatchFileCreator() const { return FLogonBatchFileCreator.get(); }

protected:
    TConvertApp();

    // A new application object of class T with its shared objects, published as AppInstance.
    // Null when an application object already exists (a second start-up stops silently) or
    // when creating a shared object failed; that error has then been shown.
    template <class T> static T *Create()
    {
        if (AppInstance != nullptr)
            return nullptr;
        std::unique_ptr<T> app(new T());
        if (!app->CreateSharedObjects())
            return nullptr;
        return app.release();
    }

    virtual void CreateDBObjects() = 0;
    virtual void FreeDBObjects() = 0;
    virtual std::unique_ptr<TConvertSessionObjectFactory> CreateSessionObjectFactory() = 0;
    // Whether readers give date and time columns in fixed standard forms rather than the
    // user's locale.
    virtual bool UseStandardDateText() const;
    // The logons of the two database sides, written into batch files; null when a side has none.
    virtual TDBLogonOption *GetSourceLogonOption() const = 0;
    virtual TDBLogonOption *GetDestLogonOption() const = 0;

private:
    bool CreateSharedObjects();
    void FreeSharedObjects();
    void ReportStartupError(const QString &Message);

    std::unique_ptr<TConvertSessionObjectFactory> FSessionObjectFactory;
    std::unique_ptr<TLogonBatchFileCreator> FLogonBatchFileCreator;
    std::unique_ptr<TSessionManager> FSessionManager;
};

// True when readers give date, time, date-time and time-stamp columns as text in fixed standard
// forms rather than in the user's locale; set by the application object at start-up.
extern bool DateTimeAsStandardText;
