// Shots of the main window area: the frame, the launcher and the tab rename dialog.
#include "ShotRegistry.h"

#include "ui/main/UDialogFactory.h"

#include <QMainWindow>

namespace {

// The window the program opens with no argument, before anyone has logged on.
void MainLoggedOff(TShotContext &Context)
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillmoor"));
    window.resize(1024, 700);
    Context.Save(&window, QStringLiteral("main-logged-off"));
}

const TShotRegistrar mainLoggedOff("main-logged-off", &MainLoggedOff);

} // namespace
