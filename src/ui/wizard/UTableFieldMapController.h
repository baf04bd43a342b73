// The column map of one source item onto one destination table.
#pragma once

#include "ui/wizard/UFieldMapController.h"

class TFieldMapView;
class TTableDestOptions;

/// Fills the grid from the source's columns and the destination table's fields, proposes a map
/// (by name, by cleaned-up name, by position; see TFieldAutoMapper) with a date format detected
/// from the source's sample rows for every date field, and copies the map between the grid and
/// the options: the source's selected columns and the destination's mapped fields.
///
/// A source or destination change replaces the grid with a new proposal, so the user's edits
/// made before it are gone.
class TTableFieldMapController : public TFieldMapController
{
public:
    /// Also takes the options as a table destination (for its fields and update key).
    void SetDestOptions(TDestOptions *Options) override;
    void SourceChanged(QObject *Sender) override;
    void DestChanged(QObject *Sender) override;

    void CreateView() override;
    void SaveOptions() override;
    void LoadOptions() override;
    /// With an update key, an included row must map to it: else "Please check Update Key: ".
    bool CheckValid() override;

    /// The grid as "include;source;field;format;flag" entries joined by "|", one per row.
    QString GetMapString() const;
    /// The reverse; a field not in the destination reads as none.
    void SetMapString(const QString &Text);

    /// New rows from the source columns, the destination's fields loaded, then a proposal when
    /// both sides are known.
    void ResetAndAutoMap();
    /// Proposes a field (and format) for every row.
    void AutoMap();
    /// The detected format of row Row's column for its field; empty unless the field takes dates.
    void DetectFormat(int Row);

    TFieldMapView *View() const;

private:
    void ResetRows();
    void LoadDestFields();
    bool ReadyToMap() const;

    TTableDestOptions *FTableDest = nullptr;
};
