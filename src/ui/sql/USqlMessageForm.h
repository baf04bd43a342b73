// The message of a statement together with the statement.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TSqlMessageForm;
}
class TSqlHighlighter;

// "Sql Message": a message (red when it reports an error) above the SQL it is about, in a
// read-only coloured editor; shown after the create-table dialog has run its statements.
class TSqlMessageForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSqlMessageForm(QWidget *parent = nullptr, const QString &dbTypeName = QString());
    ~TSqlMessageForm() override;

    void ShowSqlMessage(const QString &message, bool isError);
    void SetMessageSql(const QString &sql);

    QString GetMessage() const;
    bool IsError() const { return Error; }
    QString GetMessageSql() const;

private:
    std::unique_ptr<Ui::TSqlMessageForm> ui;
    TSqlHighlighter *Highlighter;
    bool Error = false;
};
