#include "app/UDBToDB.h"

#include "session/UDBToDBSessionObjectFactory.h"
#include "util/Exception.h"

#include <QApplication>
#include <QMainWindow>

namespace {

const QString kTitle = QStringLiteral("Quillmoor");

} // namespace

void TDBToDB::RunGUI()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        throw Exception(QStringLiteral("TDBToDB.RunGUI: the window application is not running"));
    QGuiApplication::setApplicationDisplayName(kTitle);
    // The main form takes this window's place once it exists.
    QMainWindow mainForm;
    mainForm.setObjectName(QStringLiteral("MainForm"));
    mainForm.setWindowTitle(kTitle);
    mainForm.resize(800, 600);
    mainForm.show();
    QApplication::exec();
}

std::unique_ptr<TConvertSessionObjectFactory> TDBToDB::CreateSessionObjectFactory()
{
    return std::make_unique<TDBToDBSessionObjectFactory>();
}

bool TDBToDB::UseStandardDateText() const
{
    return true;
}
