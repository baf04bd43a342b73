// One destination item of a session: the fields that receive the selected source columns.
#pragma once

#include "session/UDataConvertModel.h"
#include "session/options/UDestItemInfo.h"
#include "util/StringList.h"

#include <QStringList>

#include <memory>

class TDateFormatMatcher;

// Field i receives the source's selected column i. Date formats and NULLIF texts are kept per
// field name.
class TDestOptions : public TDataConvertModel
{
public:
    TDestOptions();
    ~TDestOptions() override;

    // Set for every item of a similar-tables session, whose items all write into one table
    // through one writer: only the first prepares it, only the last finishes it.
    bool SharedTarget = false;
    bool IsFirstItem = false;
    bool IsLastItem = false;

    bool IsSame(const TDataConvertModel *Other) const override;

    // False when the item creates its table and writes no rows.
    virtual bool WritesData() const;
    virtual QString GetDescription() const = 0;
    virtual QString GetItemName() const = 0;
    // Maps every field of the destination, in destination order.
    virtual void MapAllFields() = 0;
    // Every field of the destination, in destination order.
    virtual QStringList GetTableFieldNames() const = 0;

    void ClearFields();
    // Appends a field; its date format is kept only for fields the date matcher accepts.
    void AddField(const TDestItemInfo &Info);
    // Appends a field read from a session file, keeping any date format.
    void AddLoadedField(const TDestItemInfo &Info);
    QString GetFieldName(int Index) const;
    QString GetDateFormat(int Index) const;
    QString GetNullIf(int Index) const;
    bool IsMarked(int Index) const;
    int GetFieldCount() const;
    // The number of fields a run writes, each taking the selected column of its position: the
    // mapped fields, or what the destination takes when none are mapped.
    virtual int GetWrittenFieldCount() const;
    const QStringList &GetFieldNames() const { return FFieldNames; }
    // Proposes date formats for mapped columns; null for a destination without dates.
    TDateFormatMatcher *GetDateFormatMatcher() const { return FDateFormatMatcher.get(); }

protected:
    void AddFieldWith(const TDestItemInfo &Info, bool KeepDateFormat);
    // True when the date matcher takes date formats for Field; without a matcher, none does.
    bool AcceptsDateFormat(const QString &Field) const;

    QStringList FFieldNames;
    StringList FDateFormats;
    StringList FNullIfs;
    QStringList FMarkedFields;
    std::unique_ptr<TDateFormatMatcher> FDateFormatMatcher;
};
