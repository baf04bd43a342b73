/*
 * Shows a cell value in a read-only text field, either as text in the dialog's own font or as
 * upper-case hexadecimal in a fixed-width font.
 */
#include "ui/sql/UTextViewerForm.h"

#include "ui_UTextViewerForm.h"

#include <QFontDatabase>

TTextViewerForm::TTextViewerForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTextViewerForm>())
{
    ui->setupUi(this);
}

TTextViewerForm::~TTextViewerForm() = default;

void TTextViewerForm::SetText(const QString &text)
{
    // The font is reset because a reused viewer may still have the fixed font that SetBinary set.
    ui->memLog->setFont(font());
    ui->memLog->setPlainText(text);
}

void TTextViewerForm::SetBinary(const QByteArray &bytes)
{
    // Digits line up only in a fixed-width font.
    ui->memLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->memLog->setPlainText(HexText(bytes));
}

QString TTextViewerForm::GetText() const
{
    return ui->memLog->toPlainText();
}

QString TTextViewerForm::HexText(const QByteArray &bytes)
{
    // Two digits per byte with no separators: the bytes 0x0a and 0xff give "0AFF".
    return QString::fromLatin1(bytes.toHex().toUpper());
}
