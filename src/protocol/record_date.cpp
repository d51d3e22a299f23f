/*
 * Converts record dates between text and numbers. The parser moves one position through the text
 * with number and expect, and checks ranges only once the whole form has matched.
 */
#include "protocol/record_date.h"

#include <cstdio>

namespace protocol {
namespace {

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table.
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// Reads between minDigits and maxDigits decimal digits at text[pos].
std::optional<int> number(std::string_view text, size_t& pos, int minDigits, int maxDigits) {
    int value = 0, digits = 0;
    // Stopping at maxDigits leaves extra digits for the next expect to refuse: in "123/" a month
    // reads 12 and the "3" is not a slash.
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        ++digits;
    }
    if (digits < minDigits) return std::nullopt;
    return value;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

// Years are counted from March, so a leap day falls at the end. For 1970-01-01, y is 1969, era 4,
// yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
int64_t RecordDate::dayNumber() const {
    // Howard Hinnant's days_from_civil: exact for every proleptic Gregorian date.
    int64_t y = year - (month <= 2);
    // Division truncates toward zero, so negative years are shifted first to round down: y = -1
    // gives era -1, not 0.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string formatRecordDate(const RecordDate& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute, t.second);
    return buf;
}

std::optional<RecordDate> parseRecordDate(std::string_view text) {
    size_t p = 0;
    auto month = number(text, p, 1, 2);
    if (!month || !expect(text, p, '/')) return std::nullopt;
    auto day = number(text, p, 1, 2);
    if (!day || !expect(text, p, '/')) return std::nullopt;
    auto year = number(text, p, 4, 4);
    if (!year || !expect(text, p, ' ')) return std::nullopt;
    auto hour = number(text, p, 1, 2);
    if (!hour || !expect(text, p, ':')) return std::nullopt;
    auto minute = number(text, p, 2, 2);
    if (!minute || !expect(text, p, ':')) return std::nullopt;
    auto second = number(text, p, 2, 2);
    if (!second || p != text.size()) return std::nullopt;
    // The month is tested before daysInMonth is called; short-circuiting keeps a month of 0 or 13
    // from indexing outside its table.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return RecordDate{*year, *month, *day, *hour, *minute, *second};
}

}  // namespace protocol
