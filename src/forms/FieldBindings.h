#pragma once

#include "fb/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

class TIBCheckBox;
class TIBComboBox;
class TIBCurrencyEdit;
class TIBDate;
class TIBEdit;
class TIBMemo;
class TIBTime;
namespace fb {
class Query;
}

// One column of an editor's table and how a control shows it: the column's
// value into the control (load), the control into the statement's parameter
// of the same name (value), and the control emptied or preset (clear).
struct FieldBinding {
    enum Use : unsigned {
        Load = 1,  // read by the editor's select
        Save = 2,  // written by its insert and update (and compared before an update)
        LoadAndSave = Load | Save,
    };

    QString column;   // upper case, as the statements name it
    QString caption;  // the field as the user knows it (the conflict message)
    unsigned use = LoadAndSave;
    std::function<void(const QVariant&)> load;
    std::function<QVariant()> value;
    std::function<void()> clear;
};

// An editor's table of bindings. The editor base reads the record, builds the
// parameters of its insert and update and clears the controls from it, so a
// column is named once, next to its control and its conversion.
//
//   bindings.text("ZNACKA", "Značka", eDBZnacka)
//           .key("OBJEDNAVATEL", "Objednávateľ", eDBObjednavatel)
//           .decimal("OBJ_KURZ", "Objednávateľ: kurz", eDBObjKurz).preset(1);
class FieldBindings {
public:
    // ---- the conversions --------------------------------------------------------
    // A text as shown; an empty field is '' rather than null.
    FieldBindings& text(const QString& column, const QString& caption, TIBEdit* edit);
    FieldBindings& text(const QString& column, const QString& caption, TIBMemo* memo);
    // The typed text of a combo that offers values but takes any text.
    FieldBindings& text(const QString& column, const QString& caption, TIBComboBox* combo);
    // The record number a lookup combo stands on; null when none is chosen.
    FieldBindings& key(const QString& column, const QString& caption, TIBComboBox* combo);
    // A check box as 1 or 0.
    FieldBindings& check(const QString& column, const QString& caption, TIBCheckBox* box);
    // A date; null when empty.
    FieldBindings& date(const QString& column, const QString& caption, TIBDate* date);
    // A timestamp shown as a date and a time (a missing time is midnight).
    FieldBindings& dateTime(const QString& column, const QString& caption, TIBDate* date, TIBTime* time);
    // An exact number with the edit's decimals.
    FieldBindings& decimal(const QString& column, const QString& caption, TIBCurrencyEdit* edit);
    // Anything else: the three conversions given by the editor.
    FieldBindings& custom(const QString& column, const QString& caption, std::function<void(const QVariant&)> load,
                          std::function<QVariant()> value, std::function<void()> clear);

    // ---- adjustments of the binding added last ----------------------------------
    // Clearing sets this value (as loaded from the column) instead of emptying.
    FieldBindings& preset(const QVariant& value);
    // Clearing runs this instead.
    FieldBindings& onClear(std::function<void()> clear);
    // Only read (shown, never written) or only written.
    FieldBindings& loadOnly();
    FieldBindings& saveOnly();
    // The value written instead of the control's own conversion.
    FieldBindings& writes(std::function<QVariant()> value);

    // ---- what the editor base does with the table --------------------------------
    // The columns of one use, in the order of the table.
    QStringList columns(FieldBinding::Use use) const;
    // Fills the controls from the row the query stands on.
    void load(const fb::Query& row) const;
    // The parameters of the insert and update: column -> value.
    QVariantMap values() const;
    // Empties or presets the controls, except the columns in `keep`.
    void clear(const QStringList& keep = {}) const;
    // The caption of a column: the binding's own, else what `captions` gives
    // (a table of names shared with windows that have no controls, such as a
    // change history); empty for neither.
    QString caption(const QString& column) const;
    void setCaptions(std::function<QString(const QString&)> captions) { m_captions = std::move(captions); }

    const std::vector<FieldBinding>& items() const { return m_items; }
    bool isEmpty() const { return m_items.empty(); }

private:
    FieldBindings& add(FieldBinding binding);
    std::vector<FieldBinding> m_items;
    std::function<QString(const QString&)> m_captions;
};

// An amount edit's value as the exact number it shows (its decimals; 2 when
// it has none set).
fb::Decimal EditDecimal(const TIBCurrencyEdit* edit);
// Shows a stored number (fb::Decimal or any number) in an amount edit; null empties it.
void SetEditDecimal(TIBCurrencyEdit* edit, const QVariant& value);

// The statements an editor reads and writes its record with; each names the
// record number :JEDIN. An editor that stores with one UPDATE OR INSERT ...
// MATCHING (JEDIN) gives it as both the insert and the update.
struct RecordStatements {
    QStringList select;
    QStringList insert;
    QStringList update;
};

// What a statement text reads or writes, for comparing it with a table of
// bindings: the columns after SELECT [FIRST n] (table alias dropped), the
// parameters of an insert (or an UPDATE OR INSERT) with the column each
// fills, the pairs COLUMN=:PARAM of an update.
struct StatementColumns {
    QStringList columns;     // select: the read columns; insert: the listed columns; update: the set columns
    QStringList parameters;  // insert: the VALUES item of each column (":X" or an expression); update: the :X set
};
StatementColumns SelectColumns(const QStringList& select);
StatementColumns InsertColumns(const QStringList& insert);
StatementColumns UpdateColumns(const QStringList& update);

// Where a table of bindings and an editor's statements disagree, one line per
// difference (empty when they agree). `ownColumns` names columns the editor
// reads or inserts itself, with no control (a contact's type, a rate's
// contact); `literal` maps a column of the insert to the expression it takes
// instead of a parameter. The select's JEDIN needs no binding.
QStringList BindingMismatches(const FieldBindings& bindings, const RecordStatements& statements,
                              const QStringList& ownColumns = {}, const QVariantMap& literal = {});
