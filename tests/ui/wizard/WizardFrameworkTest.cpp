// The wizard's skeleton for every kind: pages, captions, steps, the checked casts and the views'
// silence while they are filled.
#include "WizardEnv.h"

#include "session/options/UQuerySourceOptions.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UDataConvertController.h"
#include "ui/wizard/USourceSchemaUIPackage.h"
#include "ui/wizard/UTableSourceController.h"
#include "util/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Runs Action and returns the message of the Exception it throws. When nothing is thrown it
// returns the text "<no exception>", so a failed expectation shows that as text; exceptions of
// other types pass through.
QString MessageOf(const std::function<void()> &Action)
{
    try {
        Action();
    } catch (const Exception &error) {
        return error.message();
    }
    return QStringLiteral("<no exception>");
}

// One row per convert kind: the page class names without their leading T, which the test adds, the
// caption of each page in order, and the caption the run page's view button must show.
struct TKindCase
{
    const char *ConvertType;
    QStringList PageClasses;
    QStringList Captions;
    const char *ViewCaption;
};

} // namespace

// For each kind, checks the page count, each page's class and title, and the step list, whose
// entry for the current page is bold and begins with its caption.
TEST_F(WizardEnv, EveryKindBuildsItsPagesWithStepsCaptionsAndButtons)
{
    const TKindCase cases[] = {
        {"TableToTable",
         {"OpenTableDlg", "SetTableDlg", "PreviewSummaryDlg", "OutputDlg"},
         {"Source", "Target", "Summary", "Convert"},
         "View"},
        {"QueryToTable",
         {"OpenQueryDlg", "SetTableDlg", "PreviewSummaryDlg", "OutputDlg"},
         {"Source", "Target", "Summary", "Convert"},
         "View"},
        {"TableSetToTable",
         {"SelectSourceDBSchemaDlg", "SetTableDlg", "PreviewSummaryDlg", "OutputAllDlg"},
         {"Open Source", "Target", "Summary", "Convert"},
         "View"},
        {"TableSetToTableSet",
         {"SelectSourceDBSchemaDlg", "SelectDestDBSchemaDlg", "ItemMapDlg", "SimpleSummaryDlg", "OutputAllDlg"},
         {"Open Source", "Target", "Map", "Summary", "Convert"},
         "View Last"},
    };
    for (const TKindCase &kind : cases) {
        SCOPED_TRACE(kind.ConvertType);
        // Assigning a new wizard destroys the one made for the previous kind.
        wizard = TConvertWizard::Create(QLatin1String(kind.ConvertType));
        ASSERT_EQ(int(wizard->Pages().size()), kind.PageClasses.count());
        for (int i = 0; i < kind.PageClasses.count(); ++i) {
            TWizardDlg *page = Page(i);
            EXPECT_EQ(QString::fromLatin1(page->metaObject()->className()), QLatin1Char('T') + kind.PageClasses.at(i));
            EXPECT_EQ(page->windowTitle(), kind.Captions.at(i));
            // Every page has its own step list with one entry per page of the kind.
            auto *steps = page->findChild<QListWidget *>(QStringLiteral("wimg1"));
            ASSERT_EQ(steps->count(), kind.Captions.count());
            EXPECT_TRUE(steps->item(i)->font().bold());
            EXPECT_TRUE(steps->item(i)->text().startsWith(kind.Captions.at(i)));
        }
        // Only the first page hides Back; the second shows it.
        EXPECT_TRUE(Page(0)->BackButton()->isHidden());
        EXPECT_FALSE(Page(1)->BackButton()->isHidden());
        // The set-to-set kind is the only one whose run page shows "View Last" instead of "View".
        EXPECT_EQ(wizard->RunPage()->ViewButton()->text(), QLatin1String(kind.ViewCaption));
    }
    // Checked once after the loop: Steps() renders as name=value lines, each ending in CR LF.
    EXPECT_EQ(wizard->Steps().text(), QStringLiteral("Open Source=Open Source Set\r\nTarget=Set Target Set\r\n"
                                                     "Map=Map Items\r\nSummary=Summary\r\nConvert=Convert Data\r\n"));
}

// Binding a control, casting options and setting a UI package each fail with a message that names
// what went wrong.
TEST_F(WizardEnv, ControlsAndControllersOfTheWrongKindAreReportedByName)
{
    // An empty, named widget makes binding fail on the first control the package looks for, naming
    // both that control and the widget.
    QWidget page;
    page.setObjectName(QStringLiteral("EmptyPage"));
    TSourceSchemaUIPackage package;
    EXPECT_EQ(MessageOf([&] { package.BindControls(&page); }),
              QStringLiteral("Can not find 'lblSourceSchema' in 'EmptyPage'"));

    TTableSourceController controller;
    // Query options passed to a table controller produce a cast error that names the real type.
    TQuerySourceOptions query(source.get());
    EXPECT_EQ(MessageOf([&] { controller.SetOptions(&query); }),
              QStringLiteral("Cast Error: TObject to TTableSourceOptions, Real type: TQuerySourceOptions"));

    // A controller that holds a sub-controller, built as a local class, makes SetUIPackage throw a
    // message that ends with this class's name.
    class TCompositeWithoutUI : public TDataConvertController
    {
    public:
        TCompositeWithoutUI() { AddSubController(std::make_unique<TDataConvertController>()); }
    };
    TCompositeWithoutUI composite;
    const QString message = MessageOf([&] { composite.SetUIPackage(&package); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Should inherited InitUIForSubControllers for "))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("TCompositeWithoutUI"))) << message.toStdString();
}

// The view counts its disable calls, so its own filling is silent and only a change made after
// every disable has been matched is reported.
TEST_F(WizardEnv, ViewsReportUserEditsButNotTheirOwnFilling)
{
    QComboBox combo;
    combo.setObjectName(QStringLiteral("cbbTest"));
    combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    TDataConvertView view;
    QList<QObject *> senders;
    view.OnChange = [&](QObject *sender) { senders.append(sender); };
    view.RegisterEvent(&combo, &QComboBox::currentIndexChanged, QStringLiteral("OnChange"));

    // Two disables and one enable leave events still off, so neither index change is reported.
    // Only the change after the second enable reaches OnChange, with the combo as sender.
    view.DisableEvents();
    view.DisableEvents();
    combo.setCurrentIndex(1);
    view.EnableEvents();
    combo.setCurrentIndex(2);
    EXPECT_TRUE(view.EventsDisabled());
    view.EnableEvents();
    EXPECT_TRUE(senders.isEmpty());
    combo.setCurrentIndex(0);
    ASSERT_EQ(senders.size(), 1);
    EXPECT_EQ(senders.front(), &combo);
}

// Pass 0 leaves the wizard through Cancel and pass 1 through the window's close box; either way
// Start returns with no page visible.
TEST_F(WizardEnv, CancelOrTheCloseBoxOnAnyPageClosesTheWholeWizard)
{
    for (int closing = 0; closing < 2; ++closing) {
        SCOPED_TRACE(closing);
        wizard = TConvertWizard::Create(QStringLiteral("TableToTable"));
        // Start runs a modal loop, so the steps are queued with Later and run inside that loop;
        // called directly, they would come before Start.
        Later([this, closing] {
            Control<QComboBox>(0, "cbbSourceTable")->setCurrentText(QStringLiteral("Customers"));
            Click(Page(0), "btnNext");
            ASSERT_TRUE(Page(1)->isVisible());
            if (closing == 0)
                Click(Page(1), "btnCancel");
            else
                Page(1)->close();
        });
        wizard->Start();
        for (TWizardDlg *page : wizard->Pages())
            EXPECT_FALSE(page->isVisible());
    }
}
