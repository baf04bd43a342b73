// The two-page logon dialog of the source and target databases.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TDBToDBLogonForm;
}
class TDBLogonPage;
class TDBObjectFactory;

// "Quillmoor Logon": the source side's logon page on the first tab, the target side's on the
// second. Ok closes only when both sides are connected; otherwise it turns to the side that is
// not and asks to log on to it. Create it once and show it again for each logon: the pages keep
// what the user typed.
class TDBToDBLogonForm : public QDialog
{
    Q_OBJECT

public:
    // The two sides default to those the application publishes (SourceDBObjectFactory,
    // DestDBObjectFactory); neither is owned.
    explicit TDBToDBLogonForm(QWidget *parent = nullptr, TDBObjectFactory *source = nullptr,
                              TDBObjectFactory *target = nullptr);
    ~TDBToDBLogonForm() override;

    // Shows the dialog modally; true when both sides are connected afterwards.
    bool ShowLogon();
    TDBLogonPage *GetSourcePage() const { return SourcePage.get(); }
    TDBLogonPage *GetTargetPage() const { return TargetPage.get(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Ok();
    void ShowHelp();
    // Turns to the page at index and asks to log on to its side.
    void AskToLogOn(int index, const QString &sideWord, const TDBLogonPage &page);

    std::unique_ptr<Ui::TDBToDBLogonForm> ui;
    std::unique_ptr<TDBLogonPage> SourcePage;
    std::unique_ptr<TDBLogonPage> TargetPage;
};
