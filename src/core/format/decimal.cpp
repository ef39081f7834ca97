/*
 * Implements exact decimal values as a sign, a digit string and a scale. parse reads text into
 * that form, applies any exponent by shifting, and rejects magnitudes outside the allowed range
 * before building digits. rounded cuts the digit string at the requested place, asks
 * compareWithHalf and roundsAway whether to add one to the kept digits, and then re-normalizes.
 * Every producer ends in normalize, which keeps the form unique so the defaulted equality compares
 * values.
 */
#include "core/format/decimal.h"

#include <algorithm>

namespace velmora {

namespace {

// Values beyond these magnitudes are no longer numbers any entry could mean; reading such a text
// fails instead of building a string of thousands of zeros.
constexpr int MaxMagnitude = 4933;
constexpr int MinMagnitude = -4951;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Adds one to a string of decimal digits ("199" -> "200", "99" -> "100").
void incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // All nines carry into a new leading digit; an empty string becomes "1", which rounded relies
    // on when every digit is dropped (0.6 to 0 places -> 1).
    digits.insert(digits.begin(), '1');
}

enum class Half { Below, Tie, Above };

// Compares the dropped digits with half a unit of the last kept digit. `leadingZeros` dropped
// zeros stand before the dropped digits when the value is smaller than that half.
Half compareWithHalf(int leadingZeros, const std::string &dropped)
{
    // A positive leadingZeros means zeros lie between the cut and the first dropped digit, so the
    // dropped part is below half whatever its digits: 0.004 to one place drops 0 then 4.
    if (leadingZeros > 0 || dropped.empty() || dropped.front() < '5')
        return Half::Below;
    if (dropped.front() > '5')
        return Half::Above;
    const bool restZero =
        std::all_of(dropped.begin() + 1, dropped.end(), [](char c) { return c == '0'; });
    return restZero ? Half::Tie : Half::Above;
}

// "Away" means adding one to the kept magnitude; the sign is separate, so Floor adds only for
// negatives and Ceiling only for positives, each only when a non-zero digit is dropped.
bool roundsAway(Rounding mode, bool negative, Half half, bool droppedNonZero, bool lastKeptOdd)
{
    switch (mode) {
    case Rounding::Floor:
        return negative && droppedNonZero;
    case Rounding::Ceiling:
        return !negative && droppedNonZero;
    case Rounding::TowardZero:
        return false;
    case Rounding::HalfUp:
        // A tie goes toward plus infinity: a positive grows, a negative keeps the smaller
        // magnitude (-1.25 -> -1.2).
        return half == Half::Above || (half == Half::Tie && !negative);
    case Rounding::HalfAwayFromZero:
        return half != Half::Below;
    case Rounding::HalfEven:
        return half == Half::Above || (half == Half::Tie && lastKeptOdd);
    }
    return false;
}

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
    };
    skipBlanks();
    Decimal value;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        value.m_negative = text[i++] == QLatin1Char('-');
    int mantissaDigits = 0;
    // mantissaDigits counts digits on both sides of the point, so ".5" and "5." are read but "."
    // alone is not.
    for (; i < n && isDigit(text[i]); ++i, ++mantissaDigits)
        value.m_digits.push_back(char(text[i].unicode()));
    if (i < n && text[i] == QLatin1Char('.')) {
        for (++i; i < n && isDigit(text[i]); ++i, ++mantissaDigits, ++value.m_scale)
            value.m_digits.push_back(char(text[i].unicode()));
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            negativeExponent = text[i++] == QLatin1Char('-');
        if (i == n || !isDigit(text[i]))
            return std::nullopt;
        for (; i < n && isDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + text[i].digitValue(), 1000000LL);
        if (negativeExponent)
            exponent = -exponent;
    }
    skipBlanks();
    if (i != n)
        return std::nullopt;
    // Normalized before the zero test, since "000.000" still holds digits until the zeros are
    // stripped.
    value.normalize();
    // Zero returns before the range check, so "0e999999" reads as zero.
    if (value.isZero())
        return value;
    // Checked before shifting so a huge exponent never appends that many zeros; "1.5e3" has
    // magnitude 1 + 3 = 4 and becomes digits "1500" with scale 0.
    const long long magnitude = value.magnitude() + exponent;
    if (magnitude > MaxMagnitude || magnitude < MinMagnitude)
        return std::nullopt;
    return value.shifted(int(exponent));
}

Decimal Decimal::fromInteger(long long value)
{
    Decimal result;
    result.m_negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest long long representable.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    result.m_digits = std::to_string(magnitude);
    result.normalize();
    return result;
}

Decimal Decimal::abs() const
{
    Decimal result = *this;
    result.m_negative = false;
    return result;
}

Decimal Decimal::rounded(int places, Rounding mode) const
{
    // Nothing lies past the cut when places is at least the scale.
    if (places >= m_scale || isZero())
        return *this;
    const int drop = m_scale - places;
    const int length = int(m_digits.size());
    // kept is 0 when every digit lies past the cut, as for 0.004 to one place.
    const int kept = std::max(0, length - drop);
    Decimal result;
    result.m_negative = m_negative;
    result.m_digits = m_digits.substr(0, size_t(kept));
    const std::string dropped = m_digits.substr(size_t(kept));
    const bool lastKeptOdd = kept > 0 && (m_digits[size_t(kept - 1)] - '0') % 2 == 1;
    // drop minus the dropped digit count is the number of zeros before them; 1.25 to one place
    // drops "5" with none, a tie, so HalfUp gives "13" -> 1.3.
    const Half half = compareWithHalf(drop - (length - kept), dropped);
    const bool droppedNonZero = dropped.find_first_not_of('0') != std::string::npos;
    if (roundsAway(mode, m_negative, half, droppedNonZero, lastKeptOdd))
        incrementDigits(result.m_digits);
    // Negative places pad the kept digits back to their place value: 1250 to -2 places keeps "12",
    // a tie of "50" under HalfUp gives "13", then two zeros -> 1300. An empty result stays empty
    // so zero is still zero.
    if (places < 0) {
        if (!result.m_digits.empty())
            result.m_digits.append(size_t(-places), '0');
        result.m_scale = 0;
    } else {
        result.m_scale = places;
    }
    result.normalize();
    return result;
}

Decimal Decimal::roundedToSignificant(int count, Rounding mode) const
{
    if (isZero())
        return *this;
    // 123.4 to two digits: magnitude 3 gives places -1 -> 120; 0.004567 has magnitude -2, so
    // places 4 -> 0.0046.
    return rounded(count - magnitude(), mode);
}

Decimal Decimal::shifted(int power) const
{
    Decimal result = *this;
    if (isZero())
        return result;
    // Each step down in scale multiplies by ten; once below zero the missing places become
    // trailing zeros.
    result.m_scale -= power;
    if (result.m_scale < 0) {
        result.m_digits.append(size_t(-result.m_scale), '0');
        result.m_scale = 0;
    }
    result.normalize();
    return result;
}

int Decimal::magnitude() const
{
    return isZero() ? 0 : int(m_digits.size()) - m_scale;
}

std::string Decimal::integerDigits() const
{
    const int length = int(m_digits.size());
    return length > m_scale ? m_digits.substr(0, size_t(length - m_scale)) : std::string();
}

std::string Decimal::fractionDigits(int places) const
{
    std::string fraction;
    const int length = int(m_digits.size());
    if (m_scale > 0) {
        // Fewer digits than the scale means leading fraction zeros: digits "4" at scale 3 give
        // "004".
        if (length >= m_scale)
            fraction = m_digits.substr(size_t(length - m_scale));
        else
            fraction = std::string(size_t(m_scale - length), '0') + m_digits;
    }
    // Pads on the right or cuts without rounding.
    fraction.resize(size_t(std::max(0, places)), '0');
    return fraction;
}

QString Decimal::toString() const
{
    std::string text = m_negative ? "-" : "";
    const std::string integer = integerDigits();
    text += integer.empty() ? "0" : integer;
    // The value is normalized, so the fraction never ends in zeros here.
    if (m_scale > 0)
        text += "." + fractionDigits(m_scale);
    return QString::fromLatin1(text);
}

void Decimal::normalize()
{
    const size_t firstNonZero = m_digits.find_first_not_of('0');
    const size_t leading = std::min(firstNonZero, m_digits.size());
    // The value is m_digits x 10^-m_scale, so leading zeros never matter and trailing zeros after
    // the point only lengthen it: both go, which makes equal values compare equal.
    m_digits.erase(0, leading);
    while (m_scale > 0 && !m_digits.empty() && m_digits.back() == '0') {
        m_digits.pop_back();
        --m_scale;
    }
    // Clearing the sign on zero makes -0 equal 0 under the defaulted ==.
    if (m_digits.empty()) {
        m_scale = 0;
        m_negative = false;
    }
}

} // namespace velmora
