// A long cell value on a page of its own.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TTextViewerForm;
}

// "Text": a read-only memo (memLog) with a value too long for a grid cell; binary values are
// shown as hexadecimal digits, two per byte.
class TTextViewerForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTextViewerForm(QWidget *parent = nullptr);
    ~TTextViewerForm() override;

    void SetText(const QString &text);
    void SetBinary(const QByteArray &bytes);
    QString GetText() const;

    // The hexadecimal text of bytes as the viewer shows it ("0A1B…", upper case).
    static QString HexText(const QByteArray &bytes);

private:
    std::unique_ptr<Ui::TTextViewerForm> ui;
};
