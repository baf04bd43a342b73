/*
 * Sets up a dialog that shows a message above the SQL it concerns. The SQL editor gets a
 * fixed-width font and a highlighter for the given database kind, made a child of the editor's
 * document. ShowSqlMessage records the flag that IsError returns and colours the message to match.
 */
#include "ui/sql/USqlMessageForm.h"

#include "ui/sql/USqlHighlighter.h"

#include "ui_USqlMessageForm.h"

#include <QFontDatabase>

TSqlMessageForm::TSqlMessageForm(QWidget *parent, const QString &dbTypeName)
    : QDialog(parent), ui(std::make_unique<Ui::TSqlMessageForm>())
{
    ui->setupUi(this);
    ui->edtSql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Highlighter = new TSqlHighlighter(ui->edtSql->document(), dbTypeName);
}

TSqlMessageForm::~TSqlMessageForm() = default;

void TSqlMessageForm::ShowSqlMessage(const QString &message, bool isError)
{
    Error = isError;
    ui->txtMessage->setText(message);
    // Black is set explicitly so that a form reused after an error does not stay red.
    ui->txtMessage->setStyleSheet(isError ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

void TSqlMessageForm::SetMessageSql(const QString &sql)
{
    ui->edtSql->setPlainText(sql);
}

QString TSqlMessageForm::GetMessage() const
{
    return ui->txtMessage->text();
}

QString TSqlMessageForm::GetMessageSql() const
{
    return ui->edtSql->toPlainText();
}
