/*
 * Turns a request body into a form and reads checked values out of it. formOf comes first; the
 * other functions look up a name through field() and then apply their own rule. The string readers
 * return references into the form, so the form must outlive them. Each failure is thrown as a
 * Refusal that carries the status and the line to send.
 */
#include "fields.h"

#include "protocol/submission.h"

namespace server {

Form formOf(const Request& request) {
    const std::string& type = request.contentType;
    // A missing content type is let through. Comparing only the start also accepts a suffix such
    // as "; charset=utf-8".
    if (!type.empty() && !type.starts_with("application/x-www-form-urlencoded"))
        throw Refusal(415, "the body must be application/x-www-form-urlencoded");
    FormResult parsed = parseForm(request.body);
    if (!parsed.error.empty()) throw Refusal(400, parsed.error);
    // Without the move the form would be copied, since it is a member of a local and not the local
    // itself.
    return std::move(parsed.form);
}

// Refuses a missing field only; one sent with an empty value is returned as it is.
const std::string& field(const Form& form, const char* name) {
    const std::string* value = form.find(name);
    if (!value) throw Refusal(400, std::string(name) + ": missing");
    return *value;
}

int64_t integerField(const Form& form, const char* name, int64_t min, int64_t max) {
    const std::string& text = field(form, name);
    auto refuse = [&] {
        return Refusal(400, std::string(name) + ": not a decimal integer in " +
                                std::to_string(min) + " ... " + std::to_string(max));
    };
    // 18 digits reach at most 999,999,999,999,999,999, which fits in int64_t, so stoll below
    // cannot overflow. Signs and spaces are refused, while leading zeros pass: "007" is 7.
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        throw refuse();
    int64_t value = std::stoll(text);
    if (value < min || value > max) throw refuse();
    return value;
}

const std::string& uidField(const Form& form, const char* name) {
    const std::string& uid = field(form, name);
    if (uid.empty()) throw Refusal(400, std::string(name) + ": empty");
    if (uid.size() > size_t(protocol::kMaxUidBytes))
        throw Refusal(400, std::string(name) + ": longer than " +
                               std::to_string(protocol::kMaxUidBytes) + " bytes");
    for (unsigned char c : uid)
        if (c <= 0x20 || c >= 0x7F || c == '#' || c == ',')
            throw Refusal(
                400, std::string(name) + ": only printable ASCII without spaces, \"#\" or \",\"");
    return uid;
}

const std::string& choiceField(const Form& form, const char* name,
                               std::initializer_list<const char*> words) {
    const std::string& value = field(form, name);
    std::string list;
    for (const char* w : words) {
        if (value == w) return value;
        // Builds the list for the refusal as it goes, such as "1", "3", with a comma before each
        // word but the first.
        list += list.empty() ? "" : ", ";
        list += std::string("\"") + w + "\"";
    }
    throw Refusal(400, std::string(name) + ": must be one of " + list);
}

}  // namespace server
