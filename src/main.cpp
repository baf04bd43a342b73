// Entry point of quillmoor: one executable, two run modes (see TApp).
#include "app/UApp.h"
#include "app/UQuillmoor.h"
#include "app/UStartup.h"
#include "util/Exception.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    const std::unique_ptr<QCoreApplication> qtApplication = TApp::CreateQtApplication(argc, argv);
    try {
        TStartup::InitializeUnits();
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    int exitCode = 0;
    // A failed start-up has shown its error already; the caller still learns of it.
    if (TQuillmoor *app = TQuillmoor::GetInstance()) {
        try {
            // A batch file or scheduled task learns from this whether the run did its job.
            exitCode = app->Run();
        } catch (const Exception &e) {
            // Only the window mode lets errors out of Run, for example when the error log
            // file cannot be created.
            std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
            exitCode = 1;
        }
    } else {
        exitCode = 1;
    }
    TStartup::FinalizeUnits();
    return exitCode;
}
