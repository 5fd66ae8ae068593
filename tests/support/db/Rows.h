#pragma once

#include "fb/Connection.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// Rows of the job and contact tables for tests, over the columns the job
// editor and the contact editor write. A value is SQL text: a literal from
// a typed setter (null, a number, or a text quoted as SQL quotes it), or an
// expression given as is (gen_id, a sub-select). Columns keep the order in
// which they were first set; only the columns set are inserted, so a table's
// own defaults apply to the rest.
template <class Self>
class RowBuilder {
public:
    // A literal: an invalid or null QVariant is null, numbers as numbers,
    // anything else a quoted text.
    Self& set(const QString& column, const QVariant& value) { return sql(column, literal(value)); }
    // An expression written into the statement as is.
    Self& sql(const QString& column, const QString& expression)
    {
        const QString c = column.toLower();
        for (auto& [name, value] : m_values)
            if (name == c) {
                value = expression;
                return self();
            }
        m_values.emplace_back(c, expression);
        return self();
    }
    Self& without(const QString& column)
    {
        const QString c = column.toLower();
        for (auto it = m_values.begin(); it != m_values.end(); ++it)
            if (it->first == c) {
                m_values.erase(it);
                break;
            }
        return self();
    }

    // The insert statement (for a list of statements run together).
    QString sql() const { return insertSql(false); }
    // Inserts the row in a transaction of its own; its JEDIN.
    qint64 insert(fb::Connection& connection) const;

    static QString literal(const QVariant& value);

protected:
    explicit RowBuilder(QString table) : m_table(std::move(table)) {}
    QString insertSql(bool returning) const;
    Self& self() { return static_cast<Self&>(*this); }

private:
    QString m_table;
    std::vector<std::pair<QString, QString>> m_values;
};

// A row of PREKLADY. JobRow() is a job as the job editor stores one (its 27
// columns: numbered by the generator, mark 2026/007, received 2 March 2026
// 8:15, deadline 20 March 14:30, assigned 3 March, both groups in EUR at
// rate 1 and 100 %, scope 10, prices 12.5 and 8, rated 90 %; no customer,
// translator, combination or units); JobRow::bare() has no column at all.
class JobRow : public RowBuilder<JobRow> {
public:
    JobRow();
    static JobRow bare() { return JobRow(Bare{}); }

    JobRow& jedin(const QVariant& v) { return set("jedin", v); }
    JobRow& znacka(const QVariant& v) { return set("znacka", v); }
    JobRow& nazov(const QVariant& v) { return set("nazov", v); }
    JobRow& pm(const QVariant& v) { return set("pm", v); }
    // Dates and timestamps as SQL texts: "2026-03-02 08:15:00"; null for none.
    JobRow& prijate(const QVariant& v) { return set("datum_prijatia", v); }
    JobRow& termin(const QVariant& v) { return set("termin", v); }
    JobRow& zadane(const QVariant& v) { return set("datum_zadania_prekladatelovi", v); }
    JobRow& dodane(const QVariant& v) { return set("datum_dodania_prekladu", v); }
    JobRow& odoslane(const QVariant& v) { return set("datum_odoslania_prekladu", v); }
    JobRow& kombinacia(const QVariant& v) { return set("jazykova_kombinacia", v); }
    JobRow& objednavatel(const QVariant& v) { return set("objednavatel", v); }
    JobRow& prekladatel(const QVariant& v) { return set("prekladatel", v); }
    JobRow& objMJ(const QVariant& v) { return set("obj_mj", v); }
    JobRow& preMJ(const QVariant& v) { return set("pre_mj", v); }
    JobRow& objCena(const QVariant& v) { return set("obj_cena_mj", v); }
    JobRow& preCena(const QVariant& v) { return set("pre_cena_mj", v); }
    // A price group: price per unit, rate, coefficient in % and scope.
    JobRow& obj(const QVariant& cena, const QVariant& kurz, const QVariant& koeficient, const QVariant& rozsah)
    {
        return objCena(cena).set("obj_kurz", kurz).set("obj_koeficient", koeficient).set("obj_rozsah", rozsah);
    }
    JobRow& pre(const QVariant& cena, const QVariant& kurz, const QVariant& koeficient, const QVariant& rozsah)
    {
        return preCena(cena).set("pre_kurz", kurz).set("pre_koeficient", koeficient).set("pre_rozsah", rozsah);
    }
    JobRow& objFaktura(const QVariant& v) { return set("obj_faktura", v); }
    JobRow& preFaktura(const QVariant& v) { return set("pre_faktura", v); }
    JobRow& poznamka(const QVariant& v) { return set("poznamka", v); }
    // HODNOTENY and HODNOTENIE.
    JobRow& hodnotenie(int hodnoteny, const QVariant& hodnotenie)
    {
        set("hodnoteny", hodnoteny);
        return set("hodnotenie", hodnotenie);
    }

private:
    struct Bare {};
    explicit JobRow(Bare) : RowBuilder(QStringLiteral("preklady")) {}
};

// A row of ADRESAR: numbered by the generator, a customer (TYP 0) with the
// given name; the other columns only as set.
class ContactRow : public RowBuilder<ContactRow> {
public:
    explicit ContactRow(const QString& meno);

    ContactRow& jedin(const QVariant& v) { return set("jedin", v); }
    ContactRow& translator() { return set("typ", 1); }
    // ADRESA, MESTO, STAT and SPOSOB_PLATBY empty, as the contact editor leaves them.
    ContactRow& blankAddress();
    ContactRow& sposobPlatby(const QVariant& v) { return set("sposob_platby", v); }
    ContactRow& farba(const QVariant& v) { return set("farba", v); }
    ContactRow& pravnaForma(const QVariant& v) { return set("pravna_forma", v); }
};

extern template class RowBuilder<JobRow>;
extern template class RowBuilder<ContactRow>;
