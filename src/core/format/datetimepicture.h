#pragma once

#include "core/format/regionalsettings.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace velmora {

// The calendar day that a bare time of day carries, so a time shown with a picture that also asks
// for the date shows this day.
QDate timeOnlyDate();

// Lays out a date and time by a date-time picture. Letters match in either case:
//   yy yyyy  year             m mm  month (minutes right after h or hh)   mmm mmmm  month names
//   d dd     day              ddd dddd  weekday names   ddddd dddddd  regional short/long date
//   g gg     era short/long   e ee  year within the era
//   h hh     hour (12-hour when am/pm, a/p or ampm is in the picture)
//   n nn     minute           s ss  second             z zzz  milliseconds
//   t tt     regional short/long time      c  short date, then long time unless midnight
//   / :      regional separators           'text' "text"  copied literally
// Any other character is copied as it is; an empty picture works as "c".
QString formatDateTime(const QString &picture, QDate date, QTime time,
                       const RegionalSettings &settings = defaultRegionalSettings());

} // namespace velmora
