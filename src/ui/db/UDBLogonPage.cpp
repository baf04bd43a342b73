/*
 * Implements the shared logon page, which mirrors a TDBLogonForm's fields and look in widgets
 * found by name. Create picks the concrete page from the side's normalized type name. The concrete
 * constructor sets up its Ui and calls BindControls, which wires buttons and the Enter key, gives
 * the logic its callbacks, SSH tunnel, option and connection, and then fills the controls. User
 * actions copy the edits into the logic with ReadControls first, and the logic's StateChanged
 * calls FillControls back.
 */
#include "ui/db/UDBLogonPage.h"

#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UDBUtil.h"
#include "db/USSHConnection.h"
#include "platform/dbc/Connection.h"
#include "ui/db/UAccessLogonPage.h"
#include "ui/db/USqliteLogonPage.h"
#include "ui/db/UUiMessages.h"
#include "util/Exception.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// Status colours that stay readable on light and dark palettes.
QColor StatusColour(TLogonStatusColour colour, const QPalette &palette)
{
    // A window colour with lightness below 128 (of 0 to 255) counts as a dark palette; for
    // example, lightness 40 picks the lighter green or red.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    switch (colour) {
    case TLogonStatusColour::Green:
        return dark ? QColor(0x7c, 0xd9, 0x7c) : QColor(0x00, 0x80, 0x00);
    case TLogonStatusColour::Red:
        return dark ? QColor(0xff, 0x80, 0x80) : QColor(0xc0, 0x00, 0x00);
    case TLogonStatusColour::WindowText:
        break;
    }
    return palette.color(QPalette::WindowText);
}

} // namespace

TDBLogonPage::TDBLogonPage(TDBObjectFactory *side, std::unique_ptr<TDBLogonForm> logic, const QString &fileEditName,
                           QWidget *parent)
    : QWidget(parent), Side(side), Logic(std::move(logic)), FileEditName(fileEditName)
{
}

TDBLogonPage::~TDBLogonPage() = default;

std::unique_ptr<TDBLogonPage> TDBLogonPage::Create(TDBObjectFactory *side, QWidget *parent)
{
    // Only Sqlite and Access have pages; any other kind X throws "Can not find class type:
    // UXLogonPage.TXLogonPage".
    const QString kind = NormalizeDBTypeName(side->GetDBTypeName());
    if (kind == QLatin1String("Sqlite"))
        return std::make_unique<TSqliteLogonPage>(side, parent);
    if (kind == QLatin1String("Access"))
        return std::make_unique<TAccessLogonPage>(side, parent);
    throw Exception(QStringLiteral("Can not find class type: U") + kind + QStringLiteral("LogonPage.T") + kind
                    + QStringLiteral("LogonPage"));
}

template <class T> T *TDBLogonPage::Control(const QString &name) const
{
    // The exception names the control and this page's object name, so a form that lacks a required
    // control fails at binding rather than at first use.
    T *control = findChild<T *>(name);
    if (control == nullptr)
        throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") + objectName()
                        + QLatin1Char('\''));
    return control;
}

void TDBLogonPage::BindControls()
{
    lblConnect = Control<QLabel>(QStringLiteral("lblConnect"));
    btnConnect = Control<QPushButton>(QStringLiteral("btnConnect"));
    btnHelp = Control<QPushButton>(QStringLiteral("btnHelp"));
    btnNew = Control<QPushButton>(QStringLiteral("btnNew"));
    cbbRecentDatabases = Control<QComboBox>(QStringLiteral("cbbRecentDatabases"));
    edtFile = Control<QLineEdit>(FileEditName);
    // The user name edit alone is optional: a form without it leaves edtUsername null, and
    // FillControls, ReadControls and the Enter filter all check for that.
    edtUsername = findChild<QLineEdit *>(QStringLiteral("edtUsername"));
    edtPassword = Control<QLineEdit>(QStringLiteral("edtPassword"));
    chkSavePassword = Control<QCheckBox>(QStringLiteral("chkSavePassword"));
    chkUseUnicode = Control<QCheckBox>(QStringLiteral("chkUseUnicode"));
    auto *browse = Control<QToolButton>(QStringLiteral("btnBrowse"));

    connect(btnConnect, &QPushButton::clicked, this, [this] { Connect(); });
    connect(btnHelp, &QPushButton::clicked, this, &TDBLogonPage::ShowHelp);
    // New copies the current edits into the logic first, so NewDatabase sees what the user typed;
    // its errors become a message box.
    connect(btnNew, &QPushButton::clicked, this, [this] {
        ReadControls();
        try {
            Logic->NewDatabase();
        } catch (const Exception &e) {
            ShowErrorMessage(this, e.message());
        }
    });
    connect(browse, &QToolButton::clicked, this, &TDBLogonPage::Browse);
    connect(cbbRecentDatabases, &QComboBox::currentIndexChanged, this, [this](int index) {
        // This is ignored while FillControls sets the index, so refilling from the logic does not
        // select a recent database again.
        if (!Filling)
            Logic->SelectRecent(index);
    });
    // Enter in an input of the page connects this page, instead of pressing the default button
    // of a window that holds several pages.
    for (QWidget *input : std::initializer_list<QWidget *>{edtFile, edtUsername, edtPassword, cbbRecentDatabases})
        if (input != nullptr)
            input->installEventFilter(this);

    TDBLogon *logon = Side->GetLogon();
    // The host-key question of the logon's SSH tunnel is answered by a message box over this page.
    logon->GetSSHConnection()->SetHostKeyQuestion([this](const QString &question) { return AskHostKey(this, question); });
    Logic->SetEvents(Events());
    Logic->SetSSHConnection(logon->GetSSHConnection());
    Logic->SetLogonOption(logon->GetLogonOption());
    Logic->SetConnection(Side->GetConnection());
    FillControls();
}

TDBLogonFormEvents TDBLogonPage::Events()
{
    TDBLogonFormEvents events;
    events.ShowStatus = [this](const QString &text, TLogonStatusColour colour) { ShowStatus(text, colour); };
    events.ShowMessage = [this](const QString &message) { ShowErrorMessage(this, message); };
    events.FocusControl = [this](const QString &name) {
        if (auto *control = findChild<QWidget *>(name))
            control->setFocus();
    };
    // Busy true and false must pair up: each true pushes a wait cursor that only a matching false
    // removes.
    events.SetBusy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    events.StateChanged = [this] { FillControls(); };
    events.ChooseNewFile = [this](const TNewFileDialog &dialog) { return ChooseNewFile(dialog); };
    return events;
}

void TDBLogonPage::FillControls()
{
    // lblConnect is null until BindControls runs, and the fill is skipped then.
    if (lblConnect == nullptr)
        return;
    Filling = true;
    const TDBLogonFields &fields = Logic->Fields;
    const TDBLogonLook &look = Logic->GetLook();
    edtFile->setText(fields.FileName);
    if (edtUsername != nullptr)
        edtUsername->setText(fields.Username);
    edtPassword->setText(fields.Password);
    chkSavePassword->setChecked(fields.SavePassword);
    chkUseUnicode->setChecked(fields.UseUnicode);
    // The recent list is rebuilt only when it differs from the last list shown, so an unchanged
    // list keeps the combo's items as they are.
    if (ShownRecent != look.RecentDatabases) {
        cbbRecentDatabases->clear();
        cbbRecentDatabases->addItems(look.RecentDatabases);
        ShownRecent = look.RecentDatabases;
    }
    cbbRecentDatabases->setCurrentIndex(look.RecentIndex);
    btnNew->setVisible(look.NewVisible);
    btnConnect->setText(look.ConnectCaption);
    btnConnect->setVisible(look.ConnectVisible);
    btnHelp->setVisible(look.HelpVisible);
    lblConnect->setVisible(look.StatusVisible);
    if (!look.FormCaption.isEmpty())
        setWindowTitle(look.FormCaption);
    Filling = false;
}

void TDBLogonPage::ReadControls()
{
    TDBLogonFields &fields = Logic->Fields;
    // Only the file name is trimmed; the user name and password are taken exactly as typed.
    fields.FileName = edtFile->text().trimmed();
    if (edtUsername != nullptr)
        fields.Username = edtUsername->text();
    fields.Password = edtPassword->text();
    fields.SavePassword = chkSavePassword->isChecked();
    fields.UseUnicode = chkUseUnicode->isChecked();
}

void TDBLogonPage::ShowStatus(const QString &text, TLogonStatusColour colour)
{
    if (lblConnect == nullptr)
        return;
    lblConnect->setText(text);
    QPalette palette = lblConnect->palette();
    // The colour is chosen from the page's palette but set on the label's own palette, so only the
    // label changes.
    palette.setColor(QPalette::WindowText, StatusColour(colour, this->palette()));
    lblConnect->setPalette(palette);
    // The status changes while the window thread is busy connecting; show it before that.
    lblConnect->repaint();
}

void TDBLogonPage::SetFormUseMode(TFormUseMode mode)
{
    Logic->SetFormUseMode(mode);
    // The minimum width is the size hint plus the new mode's extra width; for example, a hint of
    // 80 with an extra 20 gives 100. This is why the logic must learn the mode first.
    btnConnect->setMinimumWidth(btnConnect->sizeHint().width() + Logic->GetLook().ConnectExtraWidth);
}

bool TDBLogonPage::Connect()
{
    ReadControls();
    bool connected = false;
    try {
        // Logic errors raise Exception; they are shown here, and the page keeps its contents and
        // returns false.
        connected = Logic->Connect();
    } catch (const Exception &e) {
        ShowErrorMessage(this, e.message());
        return false;
    }
    // Only a single-logon page closes its top window after a successful connect; in multi-logon
    // mode the window stays open.
    if (connected && Logic->GetFormUseMode() == fumSingleLogon)
        window()->close();
    return connected;
}

void TDBLogonPage::RefreshStatus()
{
    Logic->RefreshStatus();
}

bool TDBLogonPage::IsConnected() const
{
    return Side->GetConnection() != nullptr && Side->GetConnection()->connected();
}

QString TDBLogonPage::HelpTopic() const
{
    // The guide explains the logon of both kinds in one section.
    return QStringLiteral("logon");
}

void TDBLogonPage::ShowHelp()
{
    OpenHelpTopic(this, HelpTopic());
}

bool TDBLogonPage::AskHostKey(QWidget *parent, const QString &question)
{
    return QMessageBox::question(parent, QStringLiteral("Quillmoor"), question, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
           == QMessageBox::Ok;
}

QString TDBLogonPage::QtFilter(const QString &filter)
{
    // The filter is split at the first bar, and a filter without a bar is returned unchanged. For
    // example, "Access files (*.mdb;*.accdb)|*.mdb;*.accdb" gives "Access files (*.mdb *.accdb)".
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    QString caption = filter.left(bar);
    QString patterns = filter.mid(bar + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    const qsizetype open = caption.indexOf(QLatin1Char('('));
    // The caption's own parenthesised part is dropped, so the patterns after the bar are the only
    // ones shown.
    if (open >= 0)
        caption = caption.left(open).trimmed();
    return caption + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

void TDBLogonPage::SetBrowseFilter(const QString &filter)
{
    BrowseFilter = filter;
}

QString TDBLogonPage::ChooseNewFile(const TNewFileDialog &dialog)
{
    // The dialog opens in the folder of the typed file; for a bare or empty name, QFileInfo's path
    // is ".".
    QFileDialog chooser(this, dialog.Title, QFileInfo(edtFile->text()).path(), QtFilter(dialog.Filter));
    chooser.setObjectName(QStringLiteral("dlgNewFile"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(dialog.DefaultExt);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return QString();
    return chooser.selectedFiles().constFirst();
}

void TDBLogonPage::Browse()
{
    QFileDialog chooser(this, QStringLiteral("Open"), QFileInfo(edtFile->text()).path(), QtFilter(BrowseFilter));
    chooser.setObjectName(QStringLiteral("dlgOpenFile"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
        edtFile->setText(QDir::toNativeSeparators(chooser.selectedFiles().constFirst()));
}

bool TDBLogonPage::eventFilter(QObject *watched, QEvent *event)
{
    // Enter connects only while the Connect button is visible; otherwise, and for any other key,
    // the event goes on to the watched control.
    if (event->type() == QEvent::KeyPress && btnConnect != nullptr && btnConnect->isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Connect();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
