/*
 * Reads and sets the import type as the caption of a radio button inside the rgConvertType group,
 * with '&' accelerators removed so the text compares with what the options store.
 */
#include "ui/wizard/UDestBatchDBView.h"

#include "ui/wizard/UDestBatchDBUIPackage.h"

#include <QRadioButton>

namespace {

// A radio button's caption without its keyboard accelerator.
QString PlainText(const QRadioButton *Button)
{
    QString text = Button->text();
    return text.remove(QLatin1Char('&'));
}

} // namespace

TDestBatchDBView::TDestBatchDBView(TDestBatchDBUIPackage &Package) : FPackage(Package) {}

QString TDestBatchDBView::GetConvertType() const
{
    for (const QRadioButton *button : FPackage.rgConvertType->findChildren<QRadioButton *>()) {
        if (button->isChecked())
            return PlainText(button);
    }
    return QString();
}

void TDestBatchDBView::SelectConvertType(const QString &Text)
{
    for (QRadioButton *button : FPackage.rgConvertType->findChildren<QRadioButton *>()) {
        // A text that matches no caption checks nothing, so the current choice stays as it was.
        if (PlainText(button) == Text)
            button->setChecked(true);
    }
}
