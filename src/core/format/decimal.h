#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

namespace velmora {

// How a value is brought to fewer decimal places.
enum class Rounding {
    Floor,            // toward minus infinity
    Ceiling,          // toward plus infinity
    TowardZero,       // cut the dropped digits
    HalfUp,           // floor after adding half a unit: nearest, a tie toward plus infinity
                      // (-1.26 -> -1.3, -1.25 -> -1.2, -1.0 -> -1.0, 1.25 -> 1.3)
    HalfAwayFromZero, // nearest; a tie goes away from zero (-1.25 -> -1.3)
    HalfEven,         // nearest; a tie goes to the even digit (1.23465 -> 1.2346)
};

// An exact decimal number: sign, a string of decimal digits and the count of them after the point.
// Values are never held in binary floating point, so rounding on a boundary (1.25, 1.234565)
// gives the decimal answer and no range limit can wrap a value into a wrong one.
class Decimal
{
public:
    Decimal() = default; // zero

    // Reads "[blanks][+|-]digits[.digits][(e|E)[+|-]digits][blanks]" with "." as the point;
    // at least one digit before or after the point. Returns nothing when the text is no number
    // or its exponent lies beyond the range any real value could need.
    static std::optional<Decimal> parse(QStringView text);
    static Decimal fromInteger(long long value);

    bool isZero() const { return m_digits.empty(); }
    bool isNegative() const { return m_negative; }
    int scale() const { return m_scale; }
    Decimal abs() const;

    // Rounded to `places` digits after the point (negative places round to tens, hundreds...).
    Decimal rounded(int places, Rounding mode) const;
    // Rounded to `count` significant digits.
    Decimal roundedToSignificant(int count, Rounding mode) const;
    // The value times 10^power, exactly.
    Decimal shifted(int power) const;

    // Number of digits before the point of the magnitude, counted from its first non-zero digit:
    // 123.4 -> 3, 0.5 -> 0, 0.004 -> -2; 0 for zero.
    int magnitude() const;
    // Digits of the integer part without leading zeros ("" when it is 0).
    std::string integerDigits() const;
    // Exactly `places` digits after the point (padded with zeros, cut without rounding).
    std::string fractionDigits(int places) const;
    // Plain text such as "-1234.5" (no exponent, no trailing zeros after the point).
    QString toString() const;

    friend bool operator==(const Decimal &, const Decimal &) = default;

private:
    void normalize();

    bool m_negative = false;
    std::string m_digits; // without leading zeros; empty for zero
    int m_scale = 0;      // digits of m_digits that lie after the point
};

} // namespace velmora
