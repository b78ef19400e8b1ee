// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/leading_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace loopsmith {
namespace {

// Turns the start of a text into a double without ever failing: text that holds no number gives 0.
// Both public functions first copy the text without its blanks, then branch on a leading "&".
// Prefixed text goes to a digit loop in base 16 or 8; other text is first rewritten into a strict
// decimal form, where an empty string means no number, and then converted by from_chars. The
// yes-or-no check repeats the same branching, so a change to the accepted prefixes or digits has
// to be made on both paths.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text without its blanks, which count nowhere.
std::string WithoutBlanks(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (!IsBlank(c)) {
            kept.push_back(c);
        }
    }
    return kept;
}

// Anything that is no hexadecimal digit gives 99, which is above both radixes in use, so callers
// need just one comparison to find the end of the digits.
int DigitValue(char c)
{
    c = Upper(c);
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

// Digits after "&H", "&O" or "&", read as a plain non-negative value.
double RadixValue(std::string_view digits, int radix)
{
    // Summing in a double lets long digit runs lose precision or reach infinity instead of
    // wrapping as an integer would.
    double value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c);
        if (digit >= radix) {
            break;
        }
        value = value * radix + digit;
    }
    return value;
}

// The text must start with "&", which is skipped unchecked. A bare "&17" is octal and gives 15;
// "&H" with no digits gives 0.
double PrefixedValue(std::string_view text)
{
    if (text.size() >= 2 && Upper(text[1]) == 'H') {
        return RadixValue(text.substr(2), 16);
    }
    if (text.size() >= 2 && Upper(text[1]) == 'O') {
        return RadixValue(text.substr(2), 8);
    }
    return RadixValue(text.substr(1), 8);
}

std::size_t SkipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

// Sign, digits, decimals and exponent, rewritten in the form from_chars reads.
std::string DecimalNumber(std::string_view text)
{
    std::size_t pos = 0;
    std::string number;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        number.push_back(text[pos++]);
    }
    const std::size_t whole = pos;
    pos = SkipDigits(text, pos);
    number.append(text.substr(whole, pos - whole));
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t decimals = ++pos;
        pos = SkipDigits(text, pos);
        number.append(".").append(text.substr(decimals, pos - decimals));
    }
    // A sign or point alone, as in "-.", is no number; the empty result tells both callers so.
    if (number.find_first_of("0123456789") == std::string::npos) {
        return {};
    }
    if (pos < text.size() && (Upper(text[pos]) == 'E' || Upper(text[pos]) == 'D')) {
        std::size_t exponent = pos + 1;
        const bool signedExponent =
            exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-');
        const std::size_t digits = SkipDigits(text, exponent + (signedExponent ? 1 : 0));
        // The exponent is kept only if it has a digit: "1.5D+3x" becomes "1.5e+3", while "12E+"
        // stays "12".
        if (digits > exponent + (signedExponent ? 1 : 0)) {
            number.append("e").append(text.substr(exponent, digits - exponent));
        }
    }
    return number;
}

// Decimal position of the first significant digit of an unsigned number in from_chars form:
// 1 for "1.5", 0 for "0.5", -1 for "0.05", 3 for "1e2". Used only when from_chars is out of range.
long long DecimalOrder(std::string_view number)
{
    const std::size_t e = number.find('e');
    const std::string_view mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        const std::string_view digits = number.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        for (const char c : digits.substr(negative || (!digits.empty() && digits.front() == '+') ? 1 : 0)) {
            // The cap keeps a very long exponent from overflowing the integer and is still far
            // beyond a double's range.
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        }
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return std::numeric_limits<long long>::min(); // zero
    }
    const auto order =
        first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    return order + exponent;
}

// Needs a non-empty `number`, since front() is read at once. The sign is taken off first because
// from_chars rejects a leading "+", and a minus is put back at the end, so "-1e400" gives negative
// infinity.
double ParseDecimal(const std::string& number)
{
    const bool negative = number.front() == '-';
    const std::string_view magnitude =
        std::string_view(number).substr(negative || number.front() == '+' ? 1 : 0);
    double value = 0;
    const auto result = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow alike
        value = DecimalOrder(magnitude) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc{}) {
        value = 0;
    }
    return negative ? -value : value;
}

} // namespace

double LeadingNumberValue(std::string_view text)
{
    const std::string kept = WithoutBlanks(text);
    if (!kept.empty() && kept.front() == '&') {
        return PrefixedValue(kept);
    }
    const std::string number = DecimalNumber(kept);
    return number.empty() ? 0.0 : ParseDecimal(number);
}

bool BeginsWithNumber(std::string_view text)
{
    const std::string kept = WithoutBlanks(text);
    if (!kept.empty() && kept.front() == '&') {
        const bool named = kept.size() >= 2 && (Upper(kept[1]) == 'H' || Upper(kept[1]) == 'O');
        const int radix = named && Upper(kept[1]) == 'H' ? 16 : 8;
        const std::size_t first = named ? 2 : 1;
        // One valid digit after the prefix is enough: "&H" and "&9" are false, "&7" is true.
        return kept.size() > first && DigitValue(kept[first]) < radix;
    }
    return !DecimalNumber(kept).empty();
}

} // namespace loopsmith
