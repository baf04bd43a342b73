/*
 * Builds the query source page. Its Designer form is set up on the work area, and the SQL editor
 * gets a fixed-width font, keyword colouring and its own context menu. The wrap button switches
 * the editor's line wrapping.
 */
#include "ui/wizard/UOpenQueryDlg.h"

#include "ui_UOpenQueryDlg.h"

#include "app/UDBConvertApp.h"
#include "db/UDBObjectFactory.h"
#include "ui/sql/USqlHighlighter.h"

#include <QFontDatabase>
#include <QMenu>

TOpenQueryDlg::TOpenQueryDlg(QWidget *Parent) : TWizardDlg(Parent), FWork(std::make_unique<Ui::TOpenQueryDlgWork>())
{
    setObjectName(QStringLiteral("OpenQueryDlg"));
    // The form's controls become children of the work area, and so descendants of the page.
    FWork->setupUi(WorkArea());
    FWork->edtSql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The query runs on the source side: its dialect's keywords are coloured.
    new TSqlHighlighter(FWork->edtSql->document(),
                        SourceDBObjectFactory != nullptr ? SourceDBObjectFactory->GetDBTypeName() : QString());
    // With the custom policy the editor emits customContextMenuRequested instead of showing its
    // standard menu, so ShowSqlMenu builds the menu.
    FWork->edtSql->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FWork->edtSql, &QWidget::customContextMenuRequested, this, &TOpenQueryDlg::ShowSqlMenu);
    connect(FWork->tbWrap, &QToolButton::toggled, this, [this](bool wrap) {
        FWork->edtSql->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
}

TOpenQueryDlg::~TOpenQueryDlg() = default;

void TOpenQueryDlg::ShowSqlMenu(const QPoint &Position)
{
    QPlainTextEdit *editor = FWork->edtSql;
    const bool selected = editor->textCursor().hasSelection();
    QMenu menu(editor);
    // Cut and Copy are enabled only when text is selected; Paste is enabled only when the editor
    // can paste.
    menu.addAction(QStringLiteral("Cu&t"), editor, &QPlainTextEdit::cut)->setEnabled(selected);
    menu.addAction(QStringLiteral("&Copy"), editor, &QPlainTextEdit::copy)->setEnabled(selected);
    menu.addAction(QStringLiteral("&Paste"), editor, &QPlainTextEdit::paste)->setEnabled(editor->canPaste());
    menu.addAction(QStringLiteral("Select &All"), editor, &QPlainTextEdit::selectAll);
    // Position is in editor coordinates, so it is mapped to the screen point where the menu runs
    // modally.
    menu.exec(editor->mapToGlobal(Position));
}
