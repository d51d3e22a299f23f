#pragma once

namespace frontend {
// Registers the front end's component types and statics (with their process-start values).
void registerTypes();
}  // namespace frontend
