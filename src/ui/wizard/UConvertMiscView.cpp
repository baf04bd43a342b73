/*
 * Sets up the summary page's error limit and log file. The log edit is made read-only with a
 * browse action and filled with a dated default. Every name put into it afterwards, whether
 * browsed or loaded, passes a write test first. Changes to either control are reported as
 * OnChange, except the ones the view makes itself under TEventsDisabler.
 */
#include "ui/wizard/UConvertMiscView.h"

#include "log/ULog.h"
#include "ui/wizard/UConvertMiscUIPackage.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>

TConvertMiscView::TConvertMiscView(TConvertMiscUIPackage *Package) : FPackage(Package)
{
    QLineEdit *edit = FPackage->edtLogFile;
    edit->setReadOnly(true);
    // The action is looked up by name before it is added, so a second view built on the same
    // package does not add a second browse button.
    if (edit->findChild<QAction *>(QStringLiteral("actBrowseLogFile")) == nullptr) {
        QAction *browse = edit->addAction(edit->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
        browse->setObjectName(QStringLiteral("actBrowseLogFile"));
        browse->setToolTip(QStringLiteral("Select Log File"));
        QObject::connect(browse, &QAction::triggered, edit, [this] { Browse(); });
    }
    {
        TEventsDisabler quiet(*this);
        // Events are off so the default does not count as a user change; it is set directly,
        // without the write test of AcceptLogFile.
        edit->setText(DefaultLogFile());
    }
    RegisterEvent(FPackage->edtErrorsToAllow, &QSpinBox::valueChanged, QStringLiteral("OnChange"));
    RegisterEvent(edit, &QLineEdit::textChanged, QStringLiteral("OnChange"));
}

QString TConvertMiscView::DefaultLogFile()
{
    return GetAppDataFolder(QStringLiteral("Quillmoor")) + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral(".log");
}

QString TConvertMiscView::CheckWritable(const QString &Name)
{
    // This is checked first so the test leaves no new file behind, while a log that already
    // existed is never removed.
    const bool existed = QFileInfo::exists(Name);
    QFile file(Name);
    // Append mode, so opening an existing log for the test does not truncate it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    file.close();
    if (!existed)
        file.remove();
    return QString();
}

void TConvertMiscView::Browse()
{
    const QString name = QFileDialog::getSaveFileName(FPackage->edtLogFile->window(), QStringLiteral("Log File"),
                                                      FPackage->edtLogFile->text(),
                                                      QStringLiteral("Log File (*.log);;All Files (*)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    // An empty name means the dialog was cancelled, and the current name is kept.
    if (!name.isEmpty())
        AcceptLogFile(name);
}

void TConvertMiscView::AcceptLogFile(const QString &Name)
{
    // An empty name skips the test and goes into the edit as is, clearing it without a message.
    const QString error = Name.isEmpty() ? QString() : CheckWritable(Name);
    if (error.isEmpty()) {
        FPackage->edtLogFile->setText(Name);
        return;
    }
    ShowMessage(FPackage->edtLogFile, QStringLiteral("Can not create log file \"") + Name + QStringLiteral("\": ") + error
                                          + QStringLiteral(", please select another file."));
    // The edit is cleared rather than left holding the refused name.
    FPackage->edtLogFile->clear();
}

int TConvertMiscView::GetErrorsToAllow() const
{
    return FPackage->edtErrorsToAllow->value();
}

void TConvertMiscView::SetErrorsToAllow(int Count)
{
    TEventsDisabler quiet(*this);
    FPackage->edtErrorsToAllow->setValue(Count);
}

QString TConvertMiscView::GetLogFile() const
{
    return FPackage->edtLogFile->text();
}

void TConvertMiscView::SetLogFile(const QString &Name)
{
    TEventsDisabler quiet(*this);
    AcceptLogFile(Name);
}
