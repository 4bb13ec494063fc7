// The date text of the caption, from the clock's local date.
#include "convert/update_date_text.h"

#include <array>
#include <string_view>

#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "Febuary", "March",     "April",   "May",      "June",
    "July",    "August",  "September", "October", "November", "December"};

/// "st", "nd", "rd" or "th" for a day of the month.
std::string_view OrdinalSuffix(int day) {
  switch (day) {
    case 1:
    case 21:
    case 31:
      return "st";
    case 2:
    case 22:
      return "nd";
    case 3:
    case 23:
      return "rd";
    default:
      return "th";
  }
}

/// The year as four digits, with leading zeros for a year below 1000.
std::string FourDigits(int year) {
  std::string digits = std::to_string(year);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

}  // namespace

std::string UpdateDateText(Clock& clock) {
  const LocalDate today = clock.Today();
  if (today.month < 1 || today.month > 12 || today.day < 1 || today.day > 31 || today.year < 0 ||
      today.year > 9999) {
    throw RunError(error_number::kIllegalCall);
  }
  std::string text = std::to_string(today.day);
  text += OrdinalSuffix(today.day);
  text += " of ";
  text += kMonthNames[static_cast<std::size_t>(today.month - 1)];
  text += ' ';
  text += FourDigits(today.year);
  return text;
}

}  // namespace dirweave
