// The window of a database side's logon page.
#pragma once

#include "db/UDBLogonForm.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBObjectFactory;

// Shows the logon logic of one database side (TDBLogonForm and its kinds in src/db) and lets a
// person drive it: the controls are the concrete form's, found by their component names, and
// mirror the logic's fields and look both ways. The page can stand alone (fumSingleLogon closes
// its window once connected) or sit on a page of TDBToDBLogonForm (fumMultiLogon).
//
// A failed connect is shown in a message box with the logic's message (the failure followed by
// the kind's hint) and the page stays as it was, so the user can correct it.
class TDBLogonPage : public QWidget
{
    Q_OBJECT

public:
    ~TDBLogonPage() override;

    // The page of side's kind, over side's connection, logon option and SSH tunnel object. Raises
    // "Can not find class type: <name>" for a kind that has no page.
    static std::unique_ptr<TDBLogonPage> Create(TDBObjectFactory *side, QWidget *parent = nullptr);

    TDBObjectFactory *GetSide() const { return Side; }
    TDBLogonForm &GetLogic() const { return *Logic; }

    void SetFormUseMode(TFormUseMode mode);
    // The Connect button: the controls go into the logic, which logs on. True when connected; a
    // failure has been shown.
    bool Connect();
    void RefreshStatus();
    bool IsConnected() const;
    // The section of the user guide that explains the page.
    QString HelpTopic() const;

    // The SSH tunnel's question about a host key never accepted before, as a message box with
    // OK and Cancel; true for OK.
    static bool AskHostKey(QWidget *parent, const QString &question);

protected:
    // logic: the kind's logon logic; fileEditName: the component name of the file edit.
    TDBLogonPage(TDBObjectFactory *side, std::unique_ptr<TDBLogonForm> logic, const QString &fileEditName,
                 QWidget *parent);
    // Wires the controls of the concrete form (call once its Ui is set up) and fills them.
    void BindControls();
    // The filter of the Browse button's open dialog, in the "Text (*.a;*.b)|*.a;*.b" form.
    void SetBrowseFilter(const QString &filter);
    // The Qt form of a filter "Text (*.a;*.b)|*.a;*.b": "Text (*.a *.b)".
    static QString QtFilter(const QString &filter);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class T> T *Control(const QString &name) const;
    TDBLogonFormEvents Events();
    // Fields and look into the controls, and the edits back into the fields.
    void FillControls();
    void ReadControls();
    void ShowStatus(const QString &text, TLogonStatusColour colour);
    QString ChooseNewFile(const TNewFileDialog &dialog);
    void Browse();
    void ShowHelp();

    TDBObjectFactory *Side;
    std::unique_ptr<TDBLogonForm> Logic;
    QString FileEditName;
    QString BrowseFilter;
    QStringList ShownRecent;
    // Set while the controls are filled from the logic, so their change signals are not taken as
    // the user's.
    bool Filling = false;
    QLabel *lblConnect = nullptr;
    QPushButton *btnConnect = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnNew = nullptr;
    QComboBox *cbbRecentDatabases = nullptr;
    QLineEdit *edtFile = nullptr;
    QLineEdit *edtUsername = nullptr;
    QLineEdit *edtPassword = nullptr;
    QCheckBox *chkSavePassword = nullptr;
    QCheckBox *chkUseUnicode = nullptr;
};
