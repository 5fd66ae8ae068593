#include "forms/FieldBindings.h"

#include "controls/IBCheckBox.h"
#include "controls/IBComboBox.h"
#include "controls/IBCurrencyEdit.h"
#include "controls/IBDate.h"
#include "controls/IBEdit.h"
#include "controls/IBMemo.h"
#include "controls/IBTime.h"
#include "fb/Decimal.h"
#include "fb/Query.h"
#include "framework/TextHelpers.h"

#include <QDateTime>
#include <QRegularExpression>

#include <stdexcept>

// ---- the conversions ------------------------------------------------------------

FieldBindings& FieldBindings::add(FieldBinding binding)
{
    for (const FieldBinding& b : m_items)
        if (b.column == binding.column)
            throw std::logic_error("column bound twice: " + binding.column.toStdString());
    m_items.push_back(std::move(binding));
    return *this;
}

FieldBindings& FieldBindings::text(const QString& column, const QString& caption, TIBEdit* edit)
{
    return add({column, caption, FieldBinding::LoadAndSave,
                [edit](const QVariant& v) { edit->setText(VariantToText(v)); },
                [edit] { return TextParam(edit->text()); }, [edit] { edit->clear(); }});
}

FieldBindings& FieldBindings::text(const QString& column, const QString& caption, TIBMemo* memo)
{
    return add({column, caption, FieldBinding::LoadAndSave,
                [memo](const QVariant& v) { memo->setPlainText(VariantToText(v)); },
                [memo] { return TextParam(memo->toPlainText()); }, [memo] { memo->clear(); }});
}

FieldBindings& FieldBindings::text(const QString& column, const QString& caption, TIBComboBox* combo)
{
    return add({column, caption, FieldBinding::LoadAndSave,
                [combo](const QVariant& v) { combo->setEditText(VariantToText(v)); },
                [combo] { return TextParam(combo->currentText()); }, [combo] { combo->Clear(); }});
}

FieldBindings& FieldBindings::key(const QString& column, const QString& caption, TIBComboBox* combo)
{
    return add({column, caption, FieldBinding::LoadAndSave, [combo](const QVariant& v) { combo->FindIt(v); },
                [combo] {
                    const QVariant key = combo->keyValue(1);
                    return IsSetValue(key) ? key : QVariant();
                },
                [combo] { combo->Clear(); }});
}

FieldBindings& FieldBindings::check(const QString& column, const QString& caption, TIBCheckBox* box)
{
    return add({column, caption, FieldBinding::LoadAndSave, [box](const QVariant& v) { box->setCheckedValue(v.toInt()); },
                [box] { return QVariant(int(box->CheckedValue())); }, [box] { box->setChecked(false); }});
}

FieldBindings& FieldBindings::date(const QString& column, const QString& caption, TIBDate* date)
{
    return add({column, caption, FieldBinding::LoadAndSave, [date](const QVariant& v) { date->setDate(v); },
                [date] { return date->IsEmpty() ? QVariant() : QVariant(date->date()); }, [date] { date->Clear(); }});
}

FieldBindings& FieldBindings::dateTime(const QString& column, const QString& caption, TIBDate* date, TIBTime* time)
{
    return add({column, caption, FieldBinding::LoadAndSave,
                [date, time](const QVariant& v) {
                    const QDateTime t = v.toDateTime();
                    date->setDate(t.isValid() ? QVariant(t.date()) : QVariant());
                    time->setTime(t.isValid() ? QVariant(t.time()) : QVariant());
                },
                [date, time] {
                    if (date->IsEmpty())
                        return QVariant();
                    return QVariant(QDateTime(date->date(), time->time().isValid() ? time->time() : QTime(0, 0)));
                },
                [date, time] {
                    date->Clear();
                    time->Clear();
                }});
}

fb::Decimal EditDecimal(const TIBCurrencyEdit* e)
{
    const int decimals = e->Decimals() < 0 ? 2 : e->Decimals();
    return fb::Decimal::fromString(QString::number(double(e->Value()), 'f', decimals)).value_or(fb::Decimal());
}

void SetEditDecimal(TIBCurrencyEdit* e, const QVariant& v)
{
    if (!IsSetValue(v))
        e->Clear();
    else if (v.metaType() == QMetaType::fromType<fb::Decimal>())
        e->setValue(v.value<fb::Decimal>().toDouble());
    else
        e->setValue(v.toDouble());
}

FieldBindings& FieldBindings::decimal(const QString& column, const QString& caption, TIBCurrencyEdit* edit)
{
    return add({column, caption, FieldBinding::LoadAndSave,
                [edit](const QVariant& v) { SetEditDecimal(edit, v); },
                [edit] { return QVariant::fromValue(EditDecimal(edit)); }, [edit] { edit->Clear(); }});
}

FieldBindings& FieldBindings::custom(const QString& column, const QString& caption,
                                     std::function<void(const QVariant&)> load, std::function<QVariant()> value,
                                     std::function<void()> clear)
{
    return add({column, caption, FieldBinding::LoadAndSave, std::move(load), std::move(value), std::move(clear)});
}

// ---- adjustments ----------------------------------------------------------------

FieldBindings& FieldBindings::preset(const QVariant& value)
{
    FieldBinding& b = m_items.back();
    b.clear = [load = b.load, value] { load(value); };
    return *this;
}

FieldBindings& FieldBindings::onClear(std::function<void()> clear)
{
    m_items.back().clear = std::move(clear);
    return *this;
}

FieldBindings& FieldBindings::loadOnly()
{
    m_items.back().use = FieldBinding::Load;
    return *this;
}

FieldBindings& FieldBindings::saveOnly()
{
    m_items.back().use = FieldBinding::Save;
    return *this;
}

FieldBindings& FieldBindings::writes(std::function<QVariant()> value)
{
    m_items.back().value = std::move(value);
    return *this;
}

// ---- use ------------------------------------------------------------------------

QStringList FieldBindings::columns(FieldBinding::Use use) const
{
    QStringList list;
    for (const FieldBinding& b : m_items)
        if (b.use & use)
            list << b.column;
    return list;
}

void FieldBindings::load(const fb::Query& row) const
{
    for (const FieldBinding& b : m_items)
        if (b.use & FieldBinding::Load)
            b.load(row.value(b.column));
}

QVariantMap FieldBindings::values() const
{
    QVariantMap values;
    for (const FieldBinding& b : m_items)
        if (b.use & FieldBinding::Save)
            values.insert(b.column, b.value());
    return values;
}

void FieldBindings::clear(const QStringList& keep) const
{
    for (const FieldBinding& b : m_items)
        if (b.clear && !keep.contains(b.column))
            b.clear();
}

QString FieldBindings::caption(const QString& column) const
{
    for (const FieldBinding& b : m_items)
        if (b.column == column && !b.caption.isEmpty())
            return b.caption;
    return m_captions ? m_captions(column) : QString();
}

// ---- the statements' columns ----------------------------------------------------

namespace {

QString oneLine(const QStringList& lines)
{
    return lines.join(QLatin1Char(' ')).simplified();
}

QStringList items(const QString& list)
{
    QStringList out;
    for (const QString& item : list.split(QLatin1Char(',')))
        out << item.trimmed();
    return out;
}

}  // namespace

StatementColumns SelectColumns(const QStringList& select)
{
    static const QRegularExpression re(QStringLiteral("^SELECT (?:FIRST \\d+ )?(.*?) FROM "),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(oneLine(select));
    StatementColumns s;
    if (!m.hasMatch())
        return s;
    for (QString c : items(m.captured(1))) {
        const int dot = c.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            c = c.mid(dot + 1);
        s.columns << c.toUpper();
    }
    return s;
}

StatementColumns InsertColumns(const QStringList& insert)
{
    static const QRegularExpression re(
        QStringLiteral("^(?:UPDATE OR )?INSERT INTO \\w+ ?\\((.*?)\\) ?VALUES ?\\((.*?)\\)(?: MATCHING \\(JEDIN\\))?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(oneLine(insert));
    StatementColumns s;
    if (!m.hasMatch())
        return s;
    for (const QString& c : items(m.captured(1)))
        s.columns << c.toUpper();
    s.parameters = items(m.captured(2));
    return s;
}

StatementColumns UpdateColumns(const QStringList& update)
{
    static const QRegularExpression re(QStringLiteral("^UPDATE \\w+ SET (.*) WHERE (.*)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(oneLine(update));
    StatementColumns s;
    if (!m.hasMatch())
        return s;
    for (const QString& pair : items(m.captured(1))) {
        const int eq = pair.indexOf(QLatin1Char('='));
        s.columns << pair.left(eq).trimmed().toUpper();
        s.parameters << pair.mid(eq + 1).trimmed();
    }
    return s;
}

QStringList BindingMismatches(const FieldBindings& bindings, const RecordStatements& statements,
                              const QStringList& ownColumns, const QVariantMap& literal)
{
    QStringList out;
    const auto compare = [&out](const char* what, QStringList bound, QStringList given) {
        for (const QString& c : bound)
            if (!given.contains(c))
                out << QStringLiteral("%1: bound column %2 is not in the statement").arg(QLatin1String(what), c);
        for (const QString& c : given)
            if (!bound.contains(c))
                out << QStringLiteral("%1: statement column %2 has no binding").arg(QLatin1String(what), c);
        given.removeDuplicates();
        if (given.size() != bound.size() && out.isEmpty())
            out << QStringLiteral("%1: a column is named twice").arg(QLatin1String(what));
    };
    const QString jedin = QStringLiteral("JEDIN");

    const StatementColumns select = SelectColumns(statements.select);
    if (select.columns.isEmpty())
        out << QStringLiteral("select: not a select of columns");
    if (!oneLine(statements.select).contains(QStringLiteral("=:JEDIN"), Qt::CaseInsensitive))
        out << QStringLiteral("select: no :JEDIN");
    QStringList selected;
    for (const QString& c : select.columns)
        if (c != jedin && !ownColumns.contains(c))
            selected << c;
    compare("select", bindings.columns(FieldBinding::Load), selected);

    const StatementColumns insert = InsertColumns(statements.insert);
    if (insert.columns.isEmpty() || insert.columns.size() != insert.parameters.size())
        out << QStringLiteral("insert: the columns and the values do not pair");
    QStringList inserted;
    for (int i = 0; i < std::min(insert.columns.size(), insert.parameters.size()); ++i) {
        const QString& c = insert.columns[i];
        const QString& p = insert.parameters[i];
        if (literal.contains(c)) {
            if (p.compare(literal.value(c).toString(), Qt::CaseInsensitive) != 0)
                out << QStringLiteral("insert: %1 takes %2, not %3").arg(c, p, literal.value(c).toString());
            continue;
        }
        if (p.compare(QLatin1Char(':') + c, Qt::CaseInsensitive) != 0)
            out << QStringLiteral("insert: column %1 takes %2").arg(c, p);
        if (c != jedin && !ownColumns.contains(c))
            inserted << c;
    }
    if (!insert.columns.contains(jedin))
        out << QStringLiteral("insert: no JEDIN");
    compare("insert", bindings.columns(FieldBinding::Save), inserted);

    // One UPDATE OR INSERT both adds and changes the record.
    if (statements.update == statements.insert) {
        if (!oneLine(statements.insert).endsWith(QStringLiteral("MATCHING (JEDIN)"), Qt::CaseInsensitive))
            out << QStringLiteral("insert: stores as an update without MATCHING (JEDIN)");
        return out;
    }
    const StatementColumns update = UpdateColumns(statements.update);
    if (update.columns.isEmpty())
        out << QStringLiteral("update: not an update of columns");
    for (int i = 0; i < update.columns.size(); ++i)
        if (update.parameters[i].compare(QLatin1Char(':') + update.columns[i], Qt::CaseInsensitive) != 0)
            out << QStringLiteral("update: column %1 takes %2").arg(update.columns[i], update.parameters[i]);
    if (!oneLine(statements.update).endsWith(QStringLiteral("WHERE JEDIN=:JEDIN"), Qt::CaseInsensitive))
        out << QStringLiteral("update: not of the record :JEDIN");
    compare("update", bindings.columns(FieldBinding::Save), update.columns);
    return out;
}
