#pragma once

#include <string_view>

namespace dirweave {

/// The number the leading part of `text` spells, as a double; 0 when there is none.
///
/// Decimal form: blanks are ignored wherever they stand; an optional sign, digits with at most
/// one decimal point (a second one ends the number), then optionally an exponent (E or D in
/// either case, optional sign, digits). One type mark may follow: "!" and "#" always, "%" only
/// after a whole number from -32768 to 32767 without point or exponent, "&" only after a number
/// without point or exponent; any other "%" or "&" there is RunError 13.
///
/// Based form: "&H" and hexadecimal digits, "&O" or "&" and octal digits, with no blanks inside.
/// A value whose upper 16 of 32 bits are zero is read as a signed 16-bit number (&HFFFF is -1),
/// any other as a signed 32-bit number (&HFFFFFFFF is -1 too); a value needing more than 32 bits
/// is RunError 6. The type marks follow the rules above and must come directly after the digits.
///
/// RunError 6 for a decimal number beyond the double range (1E400). Everything after the number
/// (and its type mark) is ignored: "10px" is 10, "abc" is 0.
double NumberValue(std::string_view text);

/// `value` rounded to the nearest single-precision number, ties to even. RunError 6 when the
/// result would overflow the single range (magnitude above about 3.4E+38).
float RoundToSingle(double value);

}  // namespace dirweave
