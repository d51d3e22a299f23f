// The form decoder and the country ranges, the two places where a request's bytes are read by
// hand.
#include <gtest/gtest.h>

#include "country.h"
#include "form.h"

namespace {

TEST(Form, DecodesTheStandardEncoding) {
    auto r = server::parseForm("name=Zo%C3%AB+Q&date=03%2F04%2F2026+21%3A05%3A09&empty=&bare&&");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.form.find("name"), "Zoë Q");
    EXPECT_EQ(*r.form.find("date"), "03/04/2026 21:05:09");
    EXPECT_EQ(*r.form.find("empty"), "");
    EXPECT_EQ(*r.form.find("bare"), "");
    EXPECT_EQ(r.form.find("missing"), nullptr);
}

TEST(Form, BrokenFormsAreNamed) {
    struct Case {
        const char *body, *error;
    };
    const Case cases[] = {
        {"a=%", "the form has a broken %-escape"},
        {"a=%4", "the form has a broken %-escape"},
        {"a=%G1", "the form has a broken %-escape"},
        {"=1", "the form has a value without a field name"},
        {"uid=a&uid=b", "field \"uid\" is given twice"},
        {"uid=a&u%69d=b", "field \"u?69d\" is given twice"},  // named as sent, made printable
    };
    for (const Case& c : cases)
        EXPECT_EQ(server::parseForm(c.body).error, c.error) << c.body;
}

TEST(Country, TheMostSpecificConfiguredRangeWins) {
    auto config = server::parseConfig(R"({"countries": [
        {"network": "10.0.0.0/8", "country": "Testland", "short": "TL"},
        {"network": "10.1.0.0/16", "country": "Subland", "short": "SL"},
        {"network": "2001:db8::/32", "country": "Sixland", "short": "6L"}]})",
                                      "f.json");
    struct Case {
        const char *address, *country;
    };
    const Case cases[] = {
        {"10.2.3.4", "Testland"},   {"10.1.9.9", "Subland"},        {"11.0.0.1", ""},
        {"2001:db8::1", "Sixland"}, {"::ffff:10.1.0.1", "Subland"}, {"nonsense", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(server::countryOf(c.address, config.countries).name, c.country) << c.address;
}

}  // namespace
