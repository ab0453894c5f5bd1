/*
 * Turns an HTTP date into UTC seconds by fixed offsets. The text must be exactly 29 characters
 * with its separators in place. Each field is then read from its offset: names by a three-letter
 * match, numbers digit by digit. The values are range-checked and timegm does the conversion.
 * Stateless.
 */
#include "HttpDateReader.h"

#include <array>
#include <cstring>
#include <ctime>

namespace qiv {

namespace {

// The month index is used as tm_mon as it stands, so January must sit at 0; the day name is only
// checked for being known.
const std::array<const char*, 7> kDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// "Fri, 11 Dec 2026 10:30:05 GMT": where each field starts.
constexpr size_t kLength = 29;
constexpr size_t kDay = 5;
constexpr size_t kMonth = 8;
constexpr size_t kYear = 12;
constexpr size_t kHour = 17;
constexpr size_t kMinute = 20;
constexpr size_t kSecond = 23;

// Index of the three letters at `text` in `names`, or -1.
template <size_t N>
int nameIndex(const char* text, const std::array<const char*, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        if (std::memcmp(text, names[i], 3) == 0) return static_cast<int>(i);
    }
    return -1;
}

// The `count` decimal digits at `text`, or -1 when one is not a digit.
int digits(const char* text, size_t count) {
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        // A sign or a space counts as a non-digit, so the field reads -1 and parse refuses it.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month is 0-based, so February is 1; parse calls this only after refusing month -1.
    return month == 1 && isLeapYear(year) ? 29 : kDays[month];
}

bool hasSeparators(const char* text) {
    return text[3] == ',' && text[4] == ' ' && text[7] == ' ' && text[11] == ' ' &&
           text[16] == ' ' && text[19] == ':' && text[22] == ':' &&
           std::memcmp(text + 25, " GMT", 4) == 0;
}

} // namespace

bool HttpDateReader::parse(const std::string& text, long* time) {
    if (text.size() != kLength) return false;
    const char* t = text.c_str();
    if (!hasSeparators(t) || nameIndex(t, kDayNames) < 0) return false;
    const int month = nameIndex(t + kMonth, kMonthNames);
    const int year = digits(t + kYear, 4);
    const int day = digits(t + kDay, 2);
    const int hour = digits(t + kHour, 2);
    const int minute = digits(t + kMinute, 2);
    const int second = digits(t + kSecond, 2);
    // Short-circuiting keeps daysInMonth away from month -1; day 31 in a 30-day month, or day 29
    // of February outside a leap year, fails here.
    if (month < 0 || year < 0 || day < 1 || day > daysInMonth(year, month)) return false;
    // Second 60 admits a leap second; timegm carries it into the next minute.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
        return false;
    struct tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm reads the fields as UTC, whatever the process time zone.
    *time = static_cast<long>(timegm(&fields));
    return true;
}

} // namespace qiv
