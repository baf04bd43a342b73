// Base form of every wizard page: the steps on the left, the page's work area, the buttons.
#pragma once

#include "util/StringList.h"

#include <QDialog>

#include <functional>
#include <memory>

class QHBoxLayout;
class QPushButton;
namespace Ui {
class TWizardDlgForm;
}

// A passive page: its buttons only call the callbacks the wizard installs. A concrete page puts
// its own Designer form into WorkArea() (pnlWork) in its constructor and names itself after its
// class without the "T" ("OpenTableDlg"), the name missing-control messages show.
//
// Cancel, Esc and the window's close box close the page; closing calls OnClose, with which the
// wizard closes all its pages.
class TWizardDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TWizardDlg(QWidget *Parent = nullptr);
    ~TWizardDlg() override;

    std::function<void(TWizardDlg *Page)> OnBack;
    std::function<void(TWizardDlg *Page)> OnNext;
    std::function<void(TWizardDlg *Page)> OnClose;

    // One step item per entry (caption = name, comment = value); step Index is highlighted and
    // its name becomes the window caption.
    void SetSteps(const StringList &Steps, int Index);
    void HideBack();

    QWidget *WorkArea() const;
    QPushButton *BackButton() const;
    QPushButton *NextButton() const;
    QPushButton *CancelButton() const;

protected:
    // The button bar, for pages with buttons of their own.
    QHBoxLayout *ButtonBar() const;
    // Whether the page may close now; a page with a close question overrides it.
    virtual bool CanClose();

    void closeEvent(QCloseEvent *Event) override;
    // Esc closes the page like Cancel.
    void reject() override;

private slots:
    void btnBackClick();
    void btnNextClick();
    void btnCancelClick();

private:
    std::unique_ptr<Ui::TWizardDlgForm> FForm;
};
