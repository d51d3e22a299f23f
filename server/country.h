#pragma once
// The country of a client address, from the ranges the operator lists in the config (the most
// specific range wins). Without ranges every record's country is empty.

#include <string>
#include <vector>

#include "config.h"

namespace server {

struct Country {
    std::string name, shortForm;
};

Country countryOf(const std::string& address, const std::vector<CountryRange>& ranges);

}  // namespace server
