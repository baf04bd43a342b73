#include "ui/db/UUiMessages.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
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

void OpenHelpTopic(QWidget *parent, const QString &section)
{
    // The user guide is compiled into the program (":/help"); it is shown in a window of its own
    // at the section asked for, so no file has to be written for a browser first.
    const QString index = QStringLiteral(":/help/index.html");
    if (!QFileInfo::exists(index)) {
        ShowErrorMessage(parent, QStringLiteral("The user guide is missing from this program"));
        return;
    }
    auto *browser = new QTextBrowser(parent != nullptr ? parent->window() : nullptr);
    browser->setWindowFlag(Qt::Window);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setObjectName(QStringLiteral("txtHelp"));
    browser->setAccessibleName(QStringLiteral("Help"));
    browser->setWindowTitle(QStringLiteral("Quillmoor Help"));
    browser->setOpenExternalLinks(true);
    QUrl url(QStringLiteral("qrc:/help/index.html"));
    url.setFragment(section);
    browser->setSource(url);
    browser->resize(720, 560);
    browser->show();
}
