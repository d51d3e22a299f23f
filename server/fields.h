#pragma once
// Reading the fields of a request. Anything wrong throws a Refusal with the one line the client
// gets back ("score: not a decimal integer in 0 ... 1000000000"), so an endpoint reads like the
// list of what it needs and nothing half-checked is ever stored.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "form.h"
#include "http.h"

namespace server {

struct Refusal : std::runtime_error {
    Refusal(int s, const std::string& line) : std::runtime_error(line), status(s) {}
    int status;
};

// The form of a POST; a body that is not a form is refused.
Form formOf(const Request& request);
const std::string& field(const Form& form, const char* name);
int64_t integerField(const Form& form, const char* name, int64_t min, int64_t max);
// A device identifier: 1 ... 64 bytes of printable ASCII without "#" or "," (it stands as a
// field of the board's answer).
const std::string& uidField(const Form& form, const char* name);
// One of the words, or a refusal listing them.
const std::string& choiceField(const Form& form, const char* name,
                               std::initializer_list<const char*> words);

}  // namespace server
