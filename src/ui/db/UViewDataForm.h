// The data view of a table or a statement's rows.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TViewDataForm;
}
class TDBObjectFactory;
class TQueryRowModel;
class TPanDBGrid;

// "View Data": the rows of a statement in a TPanDBGrid read as they are looked at, with a
// navigator and the record count ("<n> Records" when the database can count the statement).
class TViewDataForm : public QDialog
{
    Q_OBJECT

public:
    explicit TViewDataForm(QWidget *parent = nullptr);
    ~TViewDataForm() override;

    // The side whose connection runs the statements (not owned).
    void SetDatabase(TDBObjectFactory *factory);
    // Opens sql in the grid without showing the dialog; raises the database's error.
    void OpenSql(const QString &sql);
    // Opens sql, shows the rows modally and closes the result afterwards; true. An error of the
    // statement is shown and nothing else is.
    bool ShowSql(const QString &sql);

    TPanDBGrid *GetGrid() const;
    TQueryRowModel *GetModel() const { return Model.get(); }

private:
    // "<n> Records" when the database can count sql; empty when it cannot.
    void ShowCount(const QString &sql);
    // -2 first, -1 prior, 1 next, 2 last row (the last reads the result to its end).
    void Navigate(int step);
    void FetchAll();

    std::unique_ptr<Ui::TViewDataForm> ui;
    std::unique_ptr<TQueryRowModel> Model;
    TDBObjectFactory *Factory = nullptr;
};
