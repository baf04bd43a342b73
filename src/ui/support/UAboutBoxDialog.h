// The about box: product, version line and copyright.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

/// "About": `ProgramIcon`, `ProductName`, `VersionLabel1` ("Version a.b (Release c Build d)" from
/// the program's version), `Copyright`, `Comments` (empty) and `OKButton`.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

/// The version line: Mask filled with the four parts of Version in order.
QString VersionLabelText(const QString &Version, const QString &Mask = QStringLiteral("Version %1.%2 (Release %3 Build %4)"));

class TAboutBoxDialog
{
public:
    /// Shows the about box modally over Parent.
    static void Execute(QWidget *Parent);
};
