#pragma once
// Checks a URL before any transfer starts. Private to the net module.

#include <string>

namespace engine::detail {

// Empty when the URL is an http or https URL that curl can parse; otherwise what is wrong.
std::string urlProblem(const std::string& url);

}  // namespace engine::detail
