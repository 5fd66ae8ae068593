// The bulk invoice and payment entry at agency scale: 20 000 of the 100 000
// sample jobs marked in the register, handed through TEMP_SPRACUJ and given a
// payment text in one update, against the same statements through the bare OO
// API (the keys inserted row by row with one prepared statement, then the
// settled check, the count and the update) in the same run. EntryStatements
// and BareEntryStatements take the three statements alone, so a difference
// between the whole entries can be placed in or outside them.

#include "BareFetch.h"
#include "RegisterEntry.h"
#include "SampleDatabase.h"
#include "controls/DbGridQDL.h"
#include "controls/TempSpracuj.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "framework/TransactionHelpers.h"
#include "register/fEPrekladyUhrady.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kJobs = 100000;
constexpr int kMarked = 20000;

SampleDatabase& database()
{
    static SampleDatabase db(kJobs);
    return db;
}

RegisterEntry& reg()
{
    // Never destroyed: the exit handlers run after the application is gone,
    // and a window must not outlive it.
    static RegisterEntry& r = *new RegisterEntry(database());
    return r;
}

// The same database work through the bare OO API on an attachment of its
// own: the set replaced (one prepared insert run for every key) and
// committed, then the settled check, the count and the update in one
// transaction.
struct Bare {
    BareConnection connection{database().path, QStringLiteral("SYSDBA"), QStringLiteral("x")};
    QList<QVariantList> rows;

    Bare()
    {
        for (int key : reg().keys(kMarked))
            rows << QVariantList{key, kUhradyZaradenie};
    }
    static QString text(const QStringList& lines)
    {
        QString sql = lines.join(QLatin1Char('\n'));
        return sql.replace(QStringLiteral(":FAKTURA"), QStringLiteral("?"));
    }
    void transfer()
    {
        connection.startWrite();
        connection.execute(QStringLiteral("delete from temp_spracuj where connection_id=current_connection and "
                                          "zaradenie=?"),
                           {{kUhradyZaradenie}});
        connection.execute(QStringLiteral("INSERT INTO TEMP_SPRACUJ(JEDIN,CISLO,ZARADENIE,CONNECTION_ID)\n"
                                          "VALUES (GEN_ID(TEMP_SPRACUJ_ID, 1), ?, ?, CURRENT_CONNECTION)"),
                           rows);
        connection.commit();
    }
    bool update()
    {
        connection.startWrite();
        const bool settled = connection.execute(text(UhradySettledSql(1))) > 0;
        const qint64 batch = connection.scalar(text(UhradyCountSql()));
        const qint64 written = connection.execute(text(UhradyUpdateSql(1)), {{QString()}});
        connection.commit();
        return !settled && batch == rows.size() && written == batch;
    }
};

Bare& bare()
{
    static Bare b;
    return b;
}

void BareTransferAndUpdate(benchmark::State& state)
{
    Bare& b = bare();
    for (auto _ : state) {
        b.transfer();
        if (!b.update()) {
            state.SkipWithError("the bare update did not write the whole batch");
            break;
        }
    }
    state.counters["jobs"] = b.rows.size();
}
BENCHMARK(BareTransferAndUpdate)->Unit(benchmark::kMillisecond)->MinTime(5);

// Its first part: the set replaced and committed (against MarkAndTransfer).
void BareTransfer(benchmark::State& state)
{
    Bare& b = bare();
    for (auto _ : state)
        b.transfer();
}
BENCHMARK(BareTransfer)->Unit(benchmark::kMillisecond)->MinTime(2);

void BulkEntry(benchmark::State& state)
{
    RegisterEntry& r = reg();
    for (auto _ : state) {
        r.mark(kMarked);
        // An empty text keeps the jobs unsettled for the next repetition.
        if (!RunPaymentEntry(r, QString())) {
            state.SkipWithError("the entry did not close with OK");
            break;
        }
        r.clearMarks();
    }
    state.counters["jobs"] = kMarked;
}
BENCHMARK(BulkEntry)->Unit(benchmark::kMillisecond)->MinTime(5);

// The parts of BulkEntry on their own: marking 20 000 rows and clearing
// the marks; the check that no job of the batch is settled yet.
void MarkAndClear(benchmark::State& state)
{
    RegisterEntry& r = reg();
    for (auto _ : state) {
        r.mark(kMarked);
        r.clearMarks();
    }
}
BENCHMARK(MarkAndClear)->Unit(benchmark::kMillisecond)->MinTime(2);

// Marking and the transfer of the marks into TEMP_SPRACUJ, without the dialog.
void handOverMarks(RegisterEntry& r)
{
    r.mark(kMarked);
    MarkedToTempSpracuj(r.window.gr1, kUhradyZaradenie, false);
    r.clearMarks();
}

void MarkAndTransfer(benchmark::State& state)
{
    RegisterEntry& r = reg();
    for (auto _ : state)
        handOverMarks(r);
}
BENCHMARK(MarkAndTransfer)->Unit(benchmark::kMillisecond)->MinTime(2);

void SettledCheck(benchmark::State& state)
{
    reg();
    fb::Connection& connection = database().connection;
    for (auto _ : state) {
        fb::Transaction tr(connection, TransactionParams(false, true));
        tr.start();
        fb::Query check(tr);
        check.setSql(UhradySettledSql(1));
        benchmark::DoNotOptimize(check.executeAtMostOneRow());
        tr.commit();
    }
}
BENCHMARK(SettledCheck)->Unit(benchmark::kMillisecond)->MinTime(2);

// The entry's statements alone, the marks handed over once before: the
// settled check, the count and the update in one transaction, through the
// program's query on its attachment and through the bare API on its own.
void EntryStatements(benchmark::State& state)
{
    handOverMarks(reg());
    fb::Connection& connection = database().connection;
    for (auto _ : state) {
        fb::Transaction tr(connection, TransactionParams(false, true));
        tr.start();
        fb::Query check(tr);
        check.setSql(UhradySettledSql(1));
        const bool settled = check.executeAtMostOneRow();
        check.close();
        fb::Query count(tr);
        count.setSql(UhradyCountSql());
        const qint64 batch = count.executeScalar().toLongLong();
        fb::Query update(tr);
        update.setSql(UhradyUpdateSql(1));
        update.setParam(QStringLiteral("FAKTURA"), QString());
        update.execute();
        if (settled || batch != kMarked || update.rowsAffected() != batch) {
            state.SkipWithError("the update did not write the whole batch");
            break;
        }
        tr.commit();
    }
}
BENCHMARK(EntryStatements)->Unit(benchmark::kMillisecond)->MinTime(3);

void BareEntryStatements(benchmark::State& state)
{
    Bare& b = bare();
    b.transfer();
    for (auto _ : state)
        if (!b.update()) {
            state.SkipWithError("the bare update did not write the whole batch");
            break;
        }
}
BENCHMARK(BareEntryStatements)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
