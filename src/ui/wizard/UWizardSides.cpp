#include "ui/wizard/UWizardSides.h"

#include "app/UDBConvertApp.h"
#include "db/UDBObjectFactory.h"
#include "db/UDBDictionary.h"
#include "platform/dbc/Connection.h"
#include "ui/db/UViewDataForm.h"
#include "ui/wizard/UDataConvertView.h"

#include <QApplication>

TDBDictionary *ConnectedDictionary(TDBObjectFactory *Side)
{
    if (Side == nullptr || Side->GetConnection() == nullptr || !Side->GetConnection()->connected())
        return nullptr;
    return Side->GetDictionary();
}

TDBDictionary *SourceDictionary()
{
    return ConnectedDictionary(SourceDBObjectFactory);
}

TDBDictionary *DestDictionary()
{
    return ConnectedDictionary(DestDBObjectFactory);
}

void ShowTableData(TDBObjectFactory *Side, const QString &Schema, const QString &Table)
{
    TDBDictionary *dictionary = ConnectedDictionary(Side);
    if (dictionary == nullptr) {
        TDataConvertView::ShowMessage(QApplication::activeWindow(), QStringLiteral("The database is not connected."));
        return;
    }
    TViewDataForm form(QApplication::activeWindow());
    form.SetDatabase(Side);
    form.ShowSql(dictionary->GetSelectAllSql(Schema, Table));
}
