#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// One era of a regional calendar: its full name ("令和"), its short name ("令") and the first day.
struct Era {
    QString name;
    QString shortName;
    QDate start;
};

// Separators, names and built-in pictures that the date-time and number formatters use.
// Pictures here are written in the date-time picture language itself ("/" and ":" stand for the
// separators), exactly as a cell's Format would be.
struct RegionalSettings {
    QString localeName;
    QChar dateSeparator;
    QChar timeSeparator;
    QChar decimalSeparator;
    QChar thousandSeparator;
    QString shortDateFormat;
    QString longDateFormat;
    QString shortTimeFormat;
    QString longTimeFormat;
    QString timeAmString;
    QString timePmString;
    QStringList shortMonthNames; // January first
    QStringList longMonthNames;
    QStringList shortDayNames; // Sunday first
    QStringList longDayNames;
    QList<Era> eras; // oldest first; empty when the calendar has none

    // The era a date falls in, or nullptr before the first era or without eras.
    const Era *eraOf(QDate date) const;
};

// The settings the terminal formats with: the Japanese ones.
const RegionalSettings &defaultRegionalSettings();

// The settings of a locale by name ("ja-JP", "en-US"); the default ones for an unknown name.
const RegionalSettings &regionalSettingsFor(const QString &localeName);

} // namespace velmora
