// The log of the current run.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TLogViewerForm;
}

// "Log": the recent messages of this run (the debug buffer of the global logger), read-only.
class TLogViewerForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLogViewerForm(QWidget *parent = nullptr);
    ~TLogViewerForm() override;

    // Reads the buffer again; the view scrolls to its newest line.
    void Reload();
    QString GetText() const;

private:
    std::unique_ptr<Ui::TLogViewerForm> ui;
};
