#pragma once

#include "fb/Statement.h"
#include "register/DeadlineSql.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The statement of the translation register, built from the filter panel
// without a window, so that tests read exactly what the server gets.

// The filter panel's values. The three date filters use the choice list
// "filter_datum": 0 all, 1 the date is empty, 2 the date is entered.
struct JobFilter {
    QVariant customer;  // customer record number; invalid when none is chosen
    QVariant translator;   // translator record number
    int assigned = 0;
    int delivered = 0;
    int sent = 1;  // the cleared filter lists only jobs not yet sent
    bool uninvoicedOnly = false;
    bool unpaidOnly = false;
    QString pm;
    QString text;
    DeadlineFilter deadline = DeadlineFilter::All;  // not yet sent, late or due today or tomorrow
    QDate today;  // the day the deadline filter counts from
};

// `markedCondition` is the grid's marked-records condition for the prefix
// "a." (empty when the marked-only view is off or nothing is marked);
// `orderBy` the text after "order by".
fb::Statement JobRegisterStatement(const JobFilter& filter, const QString& markedCondition,
                                      const QString& orderBy);

// The mark column is 25 characters wide: the text filter compares the mark
// with that many characters of what was typed.
constexpr int kZnackaLength = 25;
