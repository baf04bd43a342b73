// The database information dialog.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TDBInfoDlg;
}
class TDBObjectFactory;

// "Database Information": the type and engine version of each connected side, with Copy.
class TDBInfoDlg : public QDialog
{
    Q_OBJECT

public:
    // The sides default to those the application publishes; neither is owned.
    explicit TDBInfoDlg(QWidget *parent = nullptr, TDBObjectFactory *source = nullptr,
                        TDBObjectFactory *target = nullptr);
    ~TDBInfoDlg() override;

    // "[Source DB]" / "[Target DB]", then "DB Type: " + type, "Version: " + version and an empty
    // line, for each connected side.
    QString InfoText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Copy();

    std::unique_ptr<Ui::TDBInfoDlg> ui;
    TDBObjectFactory *Source;
    TDBObjectFactory *Target;
};
