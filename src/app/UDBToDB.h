// The application object of database-to-database conversions.
#pragma once

#include "app/UDBConvertApp.h"

// Adds the database-to-database session object factory and the window mode.
class TDBToDB : public TDBConvertApp
{
public:
    // Runs the main window until it closes.
    void RunGUI() override;
    // The error report dialog, with the error text, a screenshot and the recent log.
    void ShowExceptionReport(const QString &Text) override;

protected:
    std::unique_ptr<TConvertSessionObjectFactory> CreateSessionObjectFactory() override;
    // Readers give dates in fixed standard forms, which Access accepts whatever the locale.
    bool UseStandardDateText() const override;
};
