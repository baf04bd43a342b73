/*
 * Builds the origin type's package through the session factory, then binds its controls together
 * with the preview grid.
 */
#include "ui/wizard/UShowDataSourceUIPackage.h"

#include "session/UConvertSessionObjectFactory.h"

#include <QTableWidget>

TShowDataSourceUIPackage::TShowDataSourceUIPackage(const QString &OriginType)
    : FOriginType(OriginType)
    , FOrigin(TRttiUtil::CastTo<TSourceUIPackage>(CurrentSessionObjectFactory->NewSourceUIPackage(OriginType)))
{
}

TShowDataSourceUIPackage::~TShowDataSourceUIPackage() = default;

void TShowDataSourceUIPackage::BindControls(QWidget *Page)
{
    FOrigin->BindControls(Page);
    // FindControl rather than the raising lookup: a page without grdData leaves the grid null.
    grdData = FindControl<QTableWidget>(Page, QStringLiteral("grdData"));
}
