// The wizard on real databases: a SQLite source made by the test (tables and a view) and a new
// Access file with tables of its own, both logged on through the program's logon logic and
// published as the program publishes them.
#pragma once

#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDateFormatParser.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "platform/dbc/Connection.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "session/URttiUtil.h"
#include "ui/wizard/UConvertWizard.h"
#include "ui/wizard/UWizardDlg.h"
#include "util/StringList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <accessdb/Writer.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

// Readable QString values in failure messages.
inline void PrintTo(const QString &Text, std::ostream *Stream)
{
    *Stream << '"' << Text.toStdString() << '"';
}

// Answers the message boxes and dialogs a test provokes while it lives, keeping the message
// texts: a modal box would otherwise wait for a person. OnDialog, when set, gets every other
// visible modal dialog first and closes it itself.
class TModalAnswerer
{
public:
    TModalAnswerer()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { AnswerOpenBoxes(); });
        FTimer.start(10);
    }

    QStringList Messages;
    // The button a question or a Ok/Cancel box is answered with.
    QMessageBox::StandardButton Answer = QMessageBox::Ok;
    std::function<void(QDialog *)> OnDialog;

private:
    void AnswerOpenBoxes()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                Messages.append(box->text());
                QAbstractButton *button = box->button(Answer);
                if (button == nullptr)
                    button = box->button(QMessageBox::Yes);
                if (button == nullptr)
                    button = box->button(QMessageBox::Ok);
                if (button != nullptr)
                    button->click();
                else
                    box->close();
            } else if (auto *dialog = qobject_cast<QDialog *>(widget);
                       dialog != nullptr && OnDialog && qobject_cast<TWizardDlg *>(dialog) == nullptr) {
                OnDialog(dialog);
            }
        }
    }

    QTimer FTimer;
};

class WizardEnv : public ::testing::Test
{
public:
    // Runs Steps once the wizard's modal loop runs, e.g. inside Start or LoadSession.
    static void Later(std::function<void()> Steps) { QTimer::singleShot(0, std::move(Steps)); }

    static QStringList Items(const QComboBox *Combo)
    {
        QStringList items;
        for (int i = 0; i < Combo->count(); ++i)
            items.append(Combo->itemText(i));
        return items;
    }

    static void Click(TWizardDlg *Page, const char *Button)
    {
        auto *button = Page->findChild<QAbstractButton *>(QLatin1String(Button));
        ASSERT_NE(button, nullptr) << Button;
        button->click();
        QApplication::processEvents();
    }

protected:
    void SetUp() override
    {
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
        TRttiUtil::RegisterClass<TAccessDateFormatParser>();
        sessionFactory = std::make_unique<TDBToDBSessionObjectFactory>();
        CurrentSessionObjectFactory = sessionFactory.get();

        sqliteFile = dir.filePath(QStringLiteral("source.db"));
        {
            TDBObjectFactory writer(QStringLiteral("Sqlite"));
            dbc::Connection &connection = *writer.GetConnection();
            connection.setDatabase(sqliteFile);
            connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
            connection.connect();
            for (const char *sql : {
                     "CREATE TABLE Customers (id INTEGER PRIMARY KEY, name TEXT, city TEXT)",
                     "INSERT INTO Customers VALUES (1, 'Ann', 'Oslo')",
                     "INSERT INTO Customers VALUES (2, 'Bob', 'Rome')",
                     "INSERT INTO Customers VALUES (3, 'Cyd', 'Lima')",
                     "CREATE TABLE Orders (no INTEGER, customer INTEGER, amount REAL)",
                     "INSERT INTO Orders VALUES (10, 1, 12.5)",
                     "INSERT INTO Orders VALUES (11, 2, 7.25)",
                     "CREATE VIEW BigOrders AS SELECT * FROM Orders WHERE amount > 10"}) {
                writer.GetSqlExecutor()->Execute(QString::fromUtf8(sql));
            }
            connection.disconnect();
        }
        source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        ASSERT_TRUE(source->GetLogon()->LogonFromParams(StringList({QStringLiteral("sqlite_database=") + sqliteFile})));

        accessFile = dir.filePath(QStringLiteral("target.accdb"));
        {
            using accessdb::ColumnType;
            auto writer = accessdb::Writer::create(accessFile.toStdString());
            writer->createTable({"Customers",
                                 {{"id", ColumnType::Long}, {"name", ColumnType::Text, 50}, {"city", ColumnType::Text, 50}},
                                 {}});
            writer->createTable({"Archive", {{"code", ColumnType::Text, 20}, {"total", ColumnType::Double}}, {}});
            writer->commit();
        }
        dest = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        ASSERT_TRUE(dest->GetLogon()->LogonFromParams(StringList({QStringLiteral("access_database=") + accessFile})));

        SourceDBObjectFactory = source.get();
        DestDBObjectFactory = dest.get();
    }

    void TearDown() override
    {
        wizard.reset();
        SourceDBObjectFactory = nullptr;
        DestDBObjectFactory = nullptr;
        CurrentSessionObjectFactory = nullptr;
    }

    // A wizard of ConvertType whose first page is shown (as Start shows it, without waiting).
    void Open(const QString &ConvertType)
    {
        wizard = TConvertWizard::Create(ConvertType);
        wizard->Pages().front()->show();
    }


    TWizardDlg *Page(int Index) const { return wizard->Pages().at(size_t(Index)); }

    template <class T> T *Control(int PageIndex, const char *Name) const
    {
        T *control = Page(PageIndex)->findChild<T *>(QLatin1String(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }

    QTemporaryDir dir;
    QString sqliteFile;
    QString accessFile;
    std::unique_ptr<TDBToDBSessionObjectFactory> sessionFactory;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> dest;
    std::unique_ptr<TConvertWizard> wizard;
};
