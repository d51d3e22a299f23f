#pragma once
// Checks a URL before any transfer starts. Private to the net module.

#include <string>

namespace engine::detail {

// Empty when the URL starts with http: or https: (checked where the request is made, without
// libcurl); otherwise what is wrong.
std::string schemeProblem(const std::string& url);
// Empty when curl can parse the URL (its scheme already passed schemeProblem); otherwise what
// is wrong. Needs libcurl: the worker asks it before a transfer starts.
std::string parseProblem(const std::string& url);

}  // namespace engine::detail
