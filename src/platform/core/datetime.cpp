/*
 * Turns calendar fields into one count of ticks and back, through day numbers in which 0001-01-01
 * is 0. fromFields and parseIso build a value; the date getters run civilFromDays on its day
 * number, and the time getters take remainders of the ticks. All of it is in local time: the
 * offset is stored but not applied here.
 */
#include "platform/core/datetime.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {
// Days from 0001-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm, shifted).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so that a leap day is the last day of its year; January and
    // February count to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0001-01-01 becomes year 0 with doy 306, so the result is 306 - 719468 + 719162 = 0.
    return era * 146097 + int64_t(doe) - 719468 + 719162;  // 719162 days from 0001-01-01 to 1970
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z -= 719162;
    // The two shifts add 306 in all, which makes the count start at 0000-03-01. A z of 0 leads to
    // doy 306 and mp 10, and so to 1 January of year 1.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}
}  // namespace

// Fields are not checked; what is too large carries over, so second 60 is the next minute and 31
// April is 1 May.
DateTime DateTime::fromFields(int year, int month, int day, int hour, int minute, int second,
                              int64_t offset) {
    DateTime t;
    t.ticks = daysFromCivil(year, unsigned(month), unsigned(day)) * kTicksPerDay +
              (int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
    t.utcOffsetSeconds = offset;
    return t;
}

std::optional<DateTime> DateTime::parseIso(std::string_view s) {
    int y, mo, d, h = 0, mi = 0, sec = 0, n = 0;
    std::string str(s);
    // %n stores how many characters were read and is not counted in the result, hence 3 for four
    // arguments.
    if (std::sscanf(str.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) != 3) return std::nullopt;
    size_t p = size_t(n);
    if (p < str.size() && (str[p] == 'T' || str[p] == ' ')) {
        int m2 = 0;
        if (std::sscanf(str.c_str() + p + 1, "%2d:%2d%n", &h, &mi, &m2) != 2) return std::nullopt;
        p += 1 + size_t(m2);
        if (p < str.size() && str[p] == ':') {
            int m3 = 0;
            if (std::sscanf(str.c_str() + p + 1, "%2d%n", &sec, &m3) != 1) return std::nullopt;
            p += 1 + size_t(m3);
            if (p < str.size() && str[p] == '.') {
                ++p;
                // Fraction digits are read past and dropped.
                while (p < str.size() && std::isdigit(static_cast<unsigned char>(str[p])))
                    ++p;
            }
        }
    }
    int64_t offset = 0;
    if (p < str.size()) {
        if (str[p] == 'Z') {
            ++p;
        } else if (str[p] == '+' || str[p] == '-') {
            int oh = 0, om = 0, m4 = 0;
            if (std::sscanf(str.c_str() + p + 1, "%2d:%2d%n", &oh, &om, &m4) != 2)
                return std::nullopt;
            // East is positive: "+01:00" gives 3600 and "-05:30" gives -19800.
            offset = (oh * 3600 + om * 60) * (str[p] == '-' ? -1 : 1);
            p += 1 + size_t(m4);
        }
    }
    // Text left over makes the whole input invalid.
    if (p != str.size()) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60 || y < 1)
        return std::nullopt;
    return fromFields(y, mo, d, h, mi, sec, offset);
}

int DateTime::year() const {
    int y, m, d;
    civilFromDays(dayNumber(), y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    civilFromDays(dayNumber(), y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    civilFromDays(dayNumber(), y, m, d);
    return d;
}
// The remainders need ticks that are not negative, since % keeps the sign.
int DateTime::hour() const {
    return int((ticks % kTicksPerDay) / (3600 * kTicksPerSecond));
}
int DateTime::minute() const {
    return int((ticks % (3600 * kTicksPerSecond)) / (60 * kTicksPerSecond));
}
int DateTime::second() const {
    return int((ticks % (60 * kTicksPerSecond)) / kTicksPerSecond);
}
int DateTime::dayOfYear() const {
    return int(dayNumber() - daysFromCivil(year(), 1, 1)) + 1;
}

DateTime DateTime::addSeconds(double s) const {
    DateTime t = *this;
    // Rounded to the nearest tick; the offset stays as it was, even across a daylight-saving
    // change.
    t.ticks += int64_t(std::llround(s * double(kTicksPerSecond)));
    return t;
}

std::string DateTime::iso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year(), month(), day(), hour(),
                  minute(), second());
    return buf;
}

}  // namespace engine
