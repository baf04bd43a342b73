// Puts a page's own Designer form into the work area of its wizard page.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

/// The form is set up on a child of Area, so the work area keeps its own name (pnlWork) and the
/// form's controls become children of the page, where the UI packages find them by name.
template <class TForm> void PutFormInto(QWidget *Area, TForm &Form)
{
    auto *body = new QWidget(Area);
    Form.setupUi(body);
    auto *layout = new QVBoxLayout(Area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
}
