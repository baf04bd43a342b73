#include "ui/db/UUiMessages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {

const QString Title = QStringLiteral("Quillmoor");

} // namespace

void ShowInfoMessage(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, Title, text);
}

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, Title, text);
}

bool ConfirmMessage(QWidget *parent, const QString &text)
{
    return QMessageBox::question(parent, Title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
           == QMessageBox::Ok;
}

void OpenHelpTopic(QWidget *parent, const QString &topic)
{
    // The guide is installed beside the program, as the help file was.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/") + topic);
    if (!QFileInfo::exists(file)) {
        ShowErrorMessage(parent, QStringLiteral("Help topic not found: ") + QDir::toNativeSeparators(file));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        ShowErrorMessage(parent, QStringLiteral("Cannot open the help topic ") + QDir::toNativeSeparators(file));
}
